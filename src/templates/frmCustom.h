#pragma once
#include <QList>

#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Skin.h"

// The template editor: a working copy of the template table, one row per record. The five
// custom rows are always editable; the pieces of the three built-in rows only once Check1 is
// ticked. Nothing reaches the table or the store before "Save and Close".
class frmCustom : public Form {
  Q_OBJECT
public:
  static constexpr int RowCount = 8;

  frmCustom();

  TextBox *txtName[RowCount], *txtLinkOpen01[RowCount], *txtLinkOpen02[RowCount],
      *txtLinkClose[RowCount], *txtMailCall[RowCount];
  CommandButton *cmdDel[RowCount];
  // Column labels 1-5, instructions 6, row labels 7-14.
  Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
  Label *Label7, *Label8, *Label9, *Label10, *Label11, *Label12, *Label13, *Label14;
  CheckBox *Check1;
  CommandButton *Command1;
  QList<SkinLabel *> SkinLabel1;

protected:
  void Form_Load() override;

private:
  // The five boxes of a row, in column order.
  QList<TextBox *> RowBoxes(int row) const;
  void ShowTemplates();
  void StoreTemplates();
  void Check1_Click();
  void cmdDel_Click(int Index);
  void Command1_Click();
};
