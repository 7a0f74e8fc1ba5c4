/*
 * Tests the custom template editor that the main window's Options button opens. The editor has
 * eight rows, each of five text boxes and a del button, and the first three rows hold the built-in
 * templates, which stay locked until Check1 is ticked. "Save and Close" (Command1) copies the rows
 * into globals::Templates, stores them, rebuilds the main window's format list and hides the
 * window, while the close box unloads it and drops the edits. Helpers read and fill rows, read
 * stored keys and check which controls are enabled. A store that fails shows a message box and
 * leaves the window open with its edits.
 */
#include <QApplication>
#include <QEvent>
#include <QFile>

#include <sys/stat.h>

#include "common/Settings.h"
#include "support/Fixtures.h"
#include "support/MainWindow.h"
#include "templates/frmCustom.h"
#include "templates/globals.h"

namespace {
// The built-in rows as first shown, which match the records loaded from an empty store.
const QStringList Defaults[3] = {
    {"html", "<a href='", "'>", "</a>", "mailto:"},
    {"ubb", "[url=", "]", "[/url]", "mailto:"},
    {"ezboard", "[link=", "]", "[/link]", "mailto:"},
};
const char *const FieldNames[] = {"Name", "LinkOpen01", "LinkOpen02", "LinkClose01", "MailCall01"};

// Boxes in the order of FieldNames and Defaults.
QList<TextBox *> rowBoxes(const frmCustom &f, int row) {
  return {f.txtName[row], f.txtLinkOpen01[row], f.txtLinkOpen02[row], f.txtLinkClose[row],
          f.txtMailCall[row]};
}

QStringList rowTexts(const frmCustom &f, int row) {
  QStringList texts;
  for (const TextBox *box : rowBoxes(f, row))
    texts << box->Text();
  return texts;
}

void fillRow(frmCustom &f, int row, const QStringList &texts) {
  const QList<TextBox *> boxes = rowBoxes(f, row);
  for (int c = 0; c < boxes.size(); ++c)
    boxes[c]->SetText(texts[c]);
}

// "absent" for a key never written, as against an empty stored value.
QStringList storedRow(const QString &prefix) {
  QStringList values;
  for (const char *field : FieldNames)
    values << Settings::Get("data", prefix + field, "absent");
  return values;
}

// Which controls of each row are enabled: name, the four pieces, del.
struct RowState {
  bool name, pieces, del;
};

// Rows 0 to 2 are the built-in ones; column 0 is the name box and the rest are the four pieces.
void expectRows(const frmCustom &f, RowState builtIn, RowState custom) {
  for (int row = 0; row < frmCustom::RowCount; ++row) {
    const RowState want = row < 3 ? builtIn : custom;
    const QList<TextBox *> boxes = rowBoxes(f, row);
    EXPECT_EQ(boxes[0]->Enabled(), want.name) << "row " << row;
    for (int c = 1; c < boxes.size(); ++c)
      EXPECT_EQ(boxes[c]->Enabled(), want.pieces) << "row " << row << " column " << c;
    EXPECT_EQ(f.cmdDel[row]->Enabled(), want.del) << "row " << row;
  }
}

// Locked is the built-in rows while Check1 is clear; ticking it enables pieces and del but never
// the name; custom rows are always fully editable.
constexpr RowState Locked{false, false, false};
constexpr RowState Unlocked{false, true, true};
constexpr RowState Editable{true, true, true};

// Runs pending deferred deletions as well, so a window deleted later on closing is gone before the
// checks.
void settle() {
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

class frmCustomTest : public MainWindowTest {
protected:
  void TearDown() override {
    // The editor is unloaded before the base tear-down so that no editor is left over for the next
    // test.
    Forms::Unload<frmCustom>();
    MainWindowTest::TearDown();
  }
  // The main window's "Options" button: loads the editor when needed and shows it.
  frmCustom &options() {
    // The main window is loaded only once, so a second call reuses it and its editor.
    if (!Forms::Loaded<Form1>())
      load();
    form().cmdOptions->click();
    frmCustom *editor = Forms::Loaded<frmCustom>();
    EXPECT_NE(editor, nullptr);
    return *editor;
  }
};

TEST_F(frmCustomTest, FirstOpeningShowsTheDefaultsLocked) {
  frmCustom &f = options();

  for (int row = 0; row < 3; ++row)
    EXPECT_EQ(rowTexts(f, row), Defaults[row]) << "row " << row;
  for (int row = 3; row < frmCustom::RowCount; ++row)
    EXPECT_EQ(rowTexts(f, row), QStringList({"", "", "", "", ""})) << "row " << row;
  expectRows(f, Locked, Editable);
  EXPECT_EQ(f.Check1->Value(), 0);
  EXPECT_TRUE(f.Visible());
}

TEST_F(frmCustomTest, WindowAndGrid) {
  frmCustom &f = options();
  settle();

  EXPECT_EQ(f.Caption(), "Custom Message Templates");
  // Sizes are in twips, converted to pixels; equal minimum and maximum sizes make the window fixed
  // in size.
  EXPECT_EQ(f.Client()->size(), QSize(TwipsToPixels(7695), TwipsToPixels(4890)));
  EXPECT_EQ(f.minimumSize(), f.maximumSize());
  EXPECT_TRUE(f.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);

  // Positions as the controls report them, in twips; Label7 and Label14 number rows 1 and 8, which
  // lie 2520 twips apart, that is 360 twips per row.
  const struct {
    Control *control;
    QString caption;
    float left, top, width, height;
    bool bold;
  } cases[] = {
      {f.Label1, "Name", 240, 1320, 1215, 255, true},
      {f.Label5, "Email", 5520, 1320, 1215, 255, true},
      {f.Label7, "1", 120, 1560, 135, 255, true},
      {f.Label14, "8", 120, 4080, 135, 255, true},
      {f.txtLinkOpen02[0], "", 2880, 1560, 1215, 285, false},
      {f.txtMailCall[7], "", 5520, 4080, 1215, 285, false},
      {f.cmdDel[7], "del", 6840, 4080, 795, 285, false},
      {f.Check1, "Enable changing of default templates", 240, 4560, 3615, 255, false},
      {f.Command1, "Save and Close", 4200, 4440, 2535, 375, true},
  };
  for (const auto &c : cases) {
    const QString name = c.caption;
    EXPECT_EQ(QRectF(c.control->Left(), c.control->Top(), c.control->Width(), c.control->Height()),
              QRectF(c.left, c.top, c.width, c.height))
        << name.toStdString();
    EXPECT_EQ(c.control->Font().family(), "Verdana") << name.toStdString();
    EXPECT_DOUBLE_EQ(c.control->Font().pointSizeF(), 8.25) << name.toStdString();
    EXPECT_EQ(c.control->Font().bold(), c.bold) << name.toStdString();
  }
  EXPECT_EQ(f.Label2->Caption(), "Link Open");
  EXPECT_EQ(f.Label3->Caption(), "Link Middle");
  EXPECT_EQ(f.Label4->Caption(), "Link End");
  EXPECT_TRUE(f.Label6->wordWrap());
  EXPECT_TRUE(f.Label6->Caption().startsWith("You may use this form to create custom templates "
                                             "for message insertion.  Just enter the name"));
  // The element placed at design time and a mirror of each of the 14 plain labels.
  EXPECT_EQ(f.SkinLabel1.size(), 15);
}

TEST_F(frmCustomTest, FocusGoesRowByRowThenCheckBoxSaveAndDels) {
  frmCustom &f = options();

  // The expected order is the five boxes row by row, then Check1 and Command1, then the eight del
  // buttons.
  QList<QWidget *> expected;
  for (int row = 0; row < frmCustom::RowCount; ++row)
    for (TextBox *box : rowBoxes(f, row))
      expected << box;
  expected << f.Check1 << f.Command1;
  for (CommandButton *del : f.cmdDel)
    expected << del;

  QList<QWidget *> chain;
  // The walk goes once round the whole focus chain, keeping only expected widgets so that labels
  // and others are skipped.
  QWidget *w = expected.first();
  do {
    if (expected.contains(w))
      chain << w;
    w = w->nextInFocusChain();
  } while (w != expected.first());
  EXPECT_EQ(chain, expected);
}

TEST_F(frmCustomTest, CheckBoxUnlocksBuiltInPiecesButNeverNames) {
  frmCustom &f = options();

  // The name box of a built-in row stays disabled even when unlocked.
  f.Check1->click();
  EXPECT_EQ(f.Check1->Value(), 1);
  expectRows(f, Unlocked, Editable);

  f.Check1->click();
  EXPECT_EQ(f.Check1->Value(), 0);
  expectRows(f, Locked, Editable);

  // Any state but unchecked counts as ticked.
  f.Check1->SetValue(2);
  expectRows(f, Unlocked, Editable);
}

TEST_F(frmCustomTest, DelOnACustomRowEmptiesItOnlyOnSave) {
  const QStringList mine = {"mine", "<", "|", ">", "@"};
  // Prefix cust02 is row 4.
  for (int c = 0; c < 5; ++c)
    Settings::Save("data", QString("cust02") + FieldNames[c], mine[c]);
  frmCustom &f = options();
  ASSERT_EQ(rowTexts(f, 4), mine);

  // Del only empties the boxes; the store, Templates and the format list keep "mine" until the
  // save.
  f.cmdDel[4]->click();
  EXPECT_EQ(rowTexts(f, 4), QStringList({"", "", "", "", ""}));
  EXPECT_EQ(storedRow("cust02"), mine);
  EXPECT_EQ(globals::Templates[4].Name, "mine");
  EXPECT_TRUE(ComboItems(*form().cmbConvert).contains("mine"));

  f.Command1->click();
  // The save stores empty strings rather than removing the keys, and a row with an empty name
  // leaves the list.
  EXPECT_EQ(storedRow("cust02"), QStringList({"", "", "", "", ""}));
  EXPECT_EQ(ComboItems(*form().cmbConvert), QStringList({"text", "html", "ubb", "ezboard"}));
}

TEST_F(frmCustomTest, DelOnABuiltInRowDropsItsNameForGood) {
  // Del on a built-in row is enabled only once Check1 is ticked.
  frmCustom &f = options();
  EXPECT_FALSE(f.cmdDel[1]->Enabled());

  f.Check1->click();
  f.cmdDel[1]->click();
  EXPECT_EQ(rowTexts(f, 1), QStringList({"", "", "", "", ""}));
  EXPECT_FALSE(f.txtName[1]->Enabled());

  f.Command1->click();
  // The empty stored values replace the defaults on later loads, and the name box stays disabled,
  // so "ubb" cannot come back through this window.
  EXPECT_EQ(storedRow("ubb"), QStringList({"", "", "", "", ""}));
  EXPECT_EQ(ComboItems(*form().cmbConvert), QStringList({"text", "html", "ezboard"}));
}

TEST_F(frmCustomTest, CloseBoxDropsEdits) {
  frmCustom &f = options();
  f.Check1->click();
  f.txtLinkOpen01[0]->SetText("<A HREF=\"");
  fillRow(f, 3, {"draft", "a", "b", "c", "d"});

  // The close box unloads the editor, and nothing reaches Templates, the store or the list;
  // opening it again builds a new window from the defaults with Check1 clear.
  f.close();
  settle();
  EXPECT_EQ(Forms::Loaded<frmCustom>(), nullptr);
  EXPECT_EQ(globals::Templates[0].LinkOpen01, "<a href='");
  EXPECT_EQ(globals::Templates[3].Name, "");
  EXPECT_EQ(Settings::Get("data", "htmlLinkOpen01", "absent"), "absent");
  EXPECT_EQ(Settings::Get("data", "cust01Name", "absent"), "absent");
  EXPECT_EQ(ComboItems(*form().cmbConvert), QStringList({"text", "html", "ubb", "ezboard"}));

  frmCustom &again = options();
  EXPECT_EQ(rowTexts(again, 0), Defaults[0]);
  EXPECT_EQ(rowTexts(again, 3), QStringList({"", "", "", "", ""}));
  EXPECT_EQ(again.Check1->Value(), 0);
  expectRows(again, Locked, Editable);
}

TEST_F(frmCustomTest, SaveAndCloseStoresVerbatimRebuildsTheListAndHides) {
  frmCustom &f = options();
  form().cmbConvert->SetListIndex(2);
  ASSERT_EQ(form().cmbConvert->Text(), "ubb");

  const QStringList padded = {" bb code ", "[url= ", "", " ]", "mailto: "};
  fillRow(f, 7, padded);
  fillRow(f, 3, {"first", "", "", "", ""});
  f.Command1->click();

  // The list is "text" then the name of each row whose name is not empty, in row order, blanks
  // kept.
  EXPECT_EQ(ComboItems(*form().cmbConvert),
            QStringList({"text", "html", "ubb", "ezboard", "first", " bb code "}));
  // The list goes back to item 0 even though "ubb" was picked before the save.
  EXPECT_EQ(form().cmbConvert->ListIndex(), 0);
  EXPECT_EQ(form().cmbConvert->Text(), "text");
  EXPECT_EQ(globals::Templates[7].Name, " bb code ");
  EXPECT_EQ(storedRow("cust05"), padded);
  EXPECT_EQ(storedRow("html"), Defaults[0]);
  EXPECT_EQ(storedRow("cust02"), QStringList({"", "", "", "", ""}));

  EXPECT_FALSE(f.Visible());
  // The window is hidden, not unloaded.
  EXPECT_EQ(Forms::Loaded<frmCustom>(), &f);
}

TEST_F(frmCustomTest, ReopeningKeepsTheWindowAsItWasLeft) {
  frmCustom &f = options();
  f.Check1->click();
  f.Command1->click();

  frmCustom &again = options();
  // The same window comes back with Check1 still ticked and the pieces still unlocked.
  EXPECT_EQ(&again, &f);
  EXPECT_TRUE(again.Visible());
  EXPECT_EQ(again.Check1->Value(), 1);
  expectRows(again, Unlocked, Editable);

  // Showing it while it is open keeps unsaved edits.
  again.txtName[5]->SetText("unsaved");
  EXPECT_EQ(options().txtName[5]->Text(), "unsaved");
}

TEST_F(frmCustomTest, TwoRowsWithTheSameNameAreListedTwice) {
  frmCustom &f = options();
  fillRow(f, 3, {"dup", "<", "|", ">", ""});
  fillRow(f, 6, {"dup", "[", "]", "[/]", ""});
  f.Command1->click();

  // Both are listed, though converting with "dup" takes the lower record.
  EXPECT_EQ(ComboItems(*form().cmbConvert),
            QStringList({"text", "html", "ubb", "ezboard", "dup", "dup"}));
  EXPECT_EQ(Settings::Get("data", "cust01Name", "absent"), "dup");
  EXPECT_EQ(Settings::Get("data", "cust04Name", "absent"), "dup");
}

TEST_F(frmCustomTest, SavingWithoutChangesStoresAll40Keys) {
  frmCustom &f = options();
  f.Command1->click();

  const char *const prefixes[] = {"html",   "ubb",    "ez",     "cust01",
                                  "cust02", "cust03", "cust04", "cust05"};
  // Unchanged rows are stored too, with the built-in defaults and empty custom rows, and no
  // message box shows.
  for (int row = 0; row < frmCustom::RowCount; ++row)
    EXPECT_EQ(storedRow(prefixes[row]), row < 3 ? Defaults[row] : QStringList({"", "", "", "", ""}))
        << prefixes[row];
  EXPECT_TRUE(boxes.boxes.isEmpty());
  EXPECT_FALSE(f.Visible());
}

// A settings file the user may not write: the table and the format list take the edits as
// always, but the window says so and stays open with them until a save succeeds.
TEST_F(frmCustomTest, AFailedStoreKeepsTheEditorOpenWithTheEdits) {
  frmCustom &f = options();
  const QString ini = configDir.filePath("Postwright.ini");
  ASSERT_TRUE(QFile::exists(ini));
  // A read-only settings file makes the store fail; chmod needs the file to exist, which the
  // assertion above checks.
  ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0400), 0);

  const QStringList mine = {"mine", "<", "|", ">", "@"};
  fillRow(f, 3, mine);
  f.Check1->click();
  f.txtLinkOpen01[0]->SetText("<A HREF='");
  f.Command1->click();

  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_TRUE(boxes.boxes[0].prompt.startsWith("There was an error saving your templates."))
      << boxes.boxes[0].prompt.toStdString();
  EXPECT_EQ(boxes.boxes[0].buttons, vbOKOnly);
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(rowTexts(f, 3), mine);
  EXPECT_EQ(f.txtLinkOpen01[0]->Text(), "<A HREF='");
  EXPECT_EQ(f.Check1->Value(), 1);
  EXPECT_EQ(storedRow("cust01"), QStringList({"absent", "absent", "absent", "absent", "absent"}));
  EXPECT_EQ(Settings::Get("data", "htmlLinkOpen01", "absent"), "absent");
  // Templates and the format list take the edits even though nothing was stored.
  EXPECT_EQ(globals::Templates[3].Name, "mine");
  EXPECT_EQ(ComboItems(*form().cmbConvert),
            QStringList({"text", "html", "ubb", "ezboard", "mine"}));

  // With write access back, a second save succeeds, adds no message box and hides the window.
  ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0600), 0);
  f.Command1->click();
  EXPECT_EQ(boxes.boxes.size(), 1);
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(storedRow("cust01"), mine);
  EXPECT_EQ(Settings::Get("data", "htmlLinkOpen01", "absent"), "<A HREF='");
}
