/*
 * Builds the template editor from tables of columns and rows, fills the boxes from the template
 * table at load, and copies them back only on "Save and Close", which refreshes the main window
 * and writes the store. A delete button only empties its row's boxes, so a deletion also waits for
 * the save.
 */
#include "templates/frmCustom.h"

#include "main/Form1.h"
#include "platform/MsgBox.h"
#include "shell/modLivrey.h"
#include "shell/modSkin.h"
#include "templates/globals.h"

namespace {
// The first three rows of the table are the built-in templates.
constexpr int BuiltInRows = 3;
// Each column edits one field of its row's record, in the table's field order.
constexpr int ColumnCount = globals::FieldCount;
using globals::Fields;

// Row 0 sits at 1560 and each row after it 360 lower, so row 7 sits at 4080, above the check box
// at 4560.
float rowTop(int row) { return 1560 + 360 * row; }
} // namespace

frmCustom::frmCustom()
    : Form(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
           Qt::MSWindowsFixedSizeDialogHint) {
  SetCaption(QStringLiteral("Custom Message Templates"));
  QFont regular(QStringLiteral("Verdana"));
  regular.setPointSizeF(8.25);
  setFont(regular);
  QFont bold = regular;
  bold.setBold(true);

  QWidget *w = Client();
  Label6 = Add<Label>(w, 120, 120, 6495, 975);
  Label6->setWordWrap(true);
  Label6->SetCaption(QStringLiteral(
      "You may use this form to create custom templates for message insertion.  Just enter the "
      "name, and the required parameters.  Your template will then be displayed in the drop "
      "down box on the main form.  We don't recommend changing the default templates, but if "
      "they become outdated you may wish to update them."));

  // Each entry ties a header label, its caption, the box array it fills and its left edge
  // together; the order matches Fields and RowBoxes, which the load, store and tab-order loops
  // rely on.
  const struct {
    Label **label;
    const char *caption;
    TextBox **boxes;
    float left;
  } columns[ColumnCount] = {
      {&Label1, "Name", txtName, 240},
      {&Label2, "Link Open", txtLinkOpen01, 1560},
      {&Label3, "Link Middle", txtLinkOpen02, 2880},
      {&Label4, "Link End", txtLinkClose, 4200},
      {&Label5, "Email", txtMailCall, 5520},
  };
  Label **rowLabels[RowCount] = {&Label7,  &Label8,  &Label9,  &Label10,
                                 &Label11, &Label12, &Label13, &Label14};

  for (const auto &c : columns) {
    *c.label = Add<Label>(w, c.left, 1320, 1215, 255);
    (*c.label)->SetCaption(QString::fromUtf8(c.caption));
    (*c.label)->SetFont(bold);
  }
  for (int i = 0; i < RowCount; ++i) {
    *rowLabels[i] = Add<Label>(w, 120, rowTop(i), 135, 255);
    (*rowLabels[i])->SetCaption(QString::number(i + 1));
    (*rowLabels[i])->SetFont(bold);
    for (const auto &c : columns)
      c.boxes[i] = Add<TextBox>(w, c.left, rowTop(i), 1215, 285);
    cmdDel[i] = Add<CommandButton>(w, 6840, rowTop(i), 795, 285);
    cmdDel[i]->SetCaption(QStringLiteral("del"));
    // The lambda captures the row index, so one slot serves all eight buttons.
    connect(cmdDel[i], &CommandButton::Click, this, [this, i] { cmdDel_Click(i); });
  }

  Check1 = Add<CheckBox>(w, 240, 4560, 3615, 255);
  Check1->SetCaption(QStringLiteral("Enable changing of default templates"));
  Command1 = Add<CommandButton>(w, 4200, 4440, 2535, 375);
  Command1->SetCaption(QStringLiteral("Save and Close"));
  Command1->SetFont(bold);
  // A single zero-size element seeds the skin-label array that MirrorLabels copies from.
  SkinLabel1 << Add<SkinLabel>(w, 0, 0, 0, 0);

  // All five boxes and the delete button of each built-in row start disabled, matching an unticked
  // Check1.
  for (int i = 0; i < BuiltInRows; ++i) {
    for (TextBox *box : RowBoxes(i))
      box->SetEnabled(false);
    cmdDel[i]->SetEnabled(false);
  }

  QWidget *previous = nullptr;
  // Links each widget after the one before it: row by row across the columns, then the check box,
  // the save button, and the delete buttons last.
  auto chain = [&previous](QWidget *next) {
    if (previous)
      QWidget::setTabOrder(previous, next);
    previous = next;
  };
  for (int i = 0; i < RowCount; ++i)
    for (const auto &c : columns)
      chain(c.boxes[i]);
  chain(Check1);
  chain(Command1);
  for (CommandButton *del : cmdDel)
    chain(del);

  connect(Check1, &CheckBox::Click, this, &frmCustom::Check1_Click);
  connect(Command1, &CommandButton::Click, this, &frmCustom::Command1_Click);

  SetClientSize(7695, 4890);
  setFixedSize(size());
}

void frmCustom::Form_Load() {
  ShowTemplates();
  if (modLivrey::blnSkinned) {
    modSkin::MirrorLabels(*this, SkinLabel1);
    modSkin::SkinForm(*this);
  }
}

QList<TextBox *> frmCustom::RowBoxes(int row) const {
  return {txtName[row], txtLinkOpen01[row], txtLinkOpen02[row], txtLinkClose[row],
          txtMailCall[row]};
}

void frmCustom::ShowTemplates() {
  for (int i = 0; i < RowCount; ++i) {
    const QList<TextBox *> boxes = RowBoxes(i);
    for (int c = 0; c < ColumnCount; ++c)
      boxes[c]->SetText(globals::Templates[i].*Fields[c]);
  }
}

void frmCustom::StoreTemplates() {
  for (int i = 0; i < RowCount; ++i) {
    const QList<TextBox *> boxes = RowBoxes(i);
    for (int c = 0; c < ColumnCount; ++c)
      globals::Templates[i].*Fields[c] = boxes[c]->Text();
  }
  // The refresh runs only when the main window is loaded, and it sees the table before the store
  // is written, so it shows the edits even if the save fails.
  if (Form1 *main = Forms::Loaded<Form1>())
    main->updateInterface();
}

// The built-in names stay locked: only their pieces may be brought up to date.
void frmCustom::Check1_Click() {
  const bool unlocked = Check1->Value() != 0;
  for (int i = 0; i < BuiltInRows; ++i) {
    // mid(1) skips the Name box, so a built-in name is never unlocked, while the delete button is.
    for (TextBox *box : RowBoxes(i).mid(1))
      box->SetEnabled(unlocked);
    cmdDel[i]->SetEnabled(unlocked);
  }
}

void frmCustom::cmdDel_Click(int Index) {
  // The Name box is emptied too, which marks the slot unused after the save; on an unlocked
  // built-in row this clears a name the user cannot type in.
  for (TextBox *box : RowBoxes(Index))
    box->SetText(QString());
}

// A store that fails keeps the window open with the edits in it, so that nothing the user typed
// is lost and a later "Save and Close" can store it.
void frmCustom::Command1_Click() {
  // The table takes the edits before the store is tried, so even after a failed save the table in
  // memory holds them.
  StoreTemplates();
  if (!globals::SaveTemplates()) {
    MsgBox(QStringLiteral("There was an error saving your templates.\r\n\r\nThe settings file "
                          "could not be written. Your templates are still in this window; "
                          "choose Save and Close to try again."),
           vbOKOnly);
    return;
  }
  Hide();
}
