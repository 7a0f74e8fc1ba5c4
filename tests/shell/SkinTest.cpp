/*
 * Tests how a skin reaches windows: a Skin read from an ini file gives colours, a style and a
 * sheet, and modSkin::objSkin holds the current one, which a window's load applies through
 * ColorControls and SkinForm. SkinCompanion records the companion calls made at load and close,
 * and VersionQuery can be overridden to gate them. Other tests cover the window region reset and
 * MirrorLabels, which puts a SkinLabel in front of each plain Label in a chosen array. SetUp
 * registers resources, reads branding and clears the call record and version override; TearDown
 * unloads the windows and clears objSkin, so no test sees another's skin.
 */
#include <QApplication>
#include <QFile>
#include <QStyle>
#include <functional>
#include <optional>

#include "main/Form3.h"
#include "platform/CommonControls.h"
#include "platform/Skin.h"
#include "platform/SkinCompanion.h"
#include "platform/VersionQuery.h"
#include "shell/Form8.h"
#include "shell/ProgramResources.h"
#include "shell/frmAbout.h"
#include "shell/frmSplash.h"
#include "shell/modLivrey.h"
#include "shell/modSkin.h"
#include "support/MainWindow.h"
#include "templates/frmCustom.h"

namespace {
// Colours far from any default, so a control that takes them cannot match by chance; distinctSkin
// writes them as the skin's back, fore and panel colours.
const QColor Back(250, 10, 20), Fore(5, 60, 200), Panel(30, 160, 40);

// One control of every kind a window is made of, and the kinds only their type name tells apart.
class AllControls : public Form {
public:
  AllControls() {
    QWidget *w = Client();
    label = Add<Label>(w, 0, 0, 600, 200);
    button = Add<CommandButton>(w, 0, 300, 600, 300);
    text = Add<TextBox>(w, 0, 700, 600, 300);
    multi = Add<MultiLineTextBox>(w, 0, 1100, 600, 600);
    list = Add<ListBox>(w, 0, 1800, 600, 600);
    combo = Add<ComboBox>(w, 0, 2500, 600, 300);
    check = Add<CheckBox>(w, 0, 2900, 600, 300);
    frame = Add<Frame>(w, 800, 0, 2000, 2000);
    framed = Add<TextBox>(frame, 100, 300, 600, 300);
    image = Add<Image>(w, 800, 2100, 600, 600);
    tabs = Add<TabStrip>(w, 1500, 2100, 1200, 400);
    skinLabel = Add<SkinLabel>(w, 0, 3300, 600, 200);
    // The six ControlHost kinds differ only by the type name given to SetContent, so all six share
    // one spot.
    for (const char *type :
         {"PictureBox", "ListView", "FileListBox", "DirListBox", "DriveListBox", "WebBrowser"}) {
      auto *host = Add<ControlHost>(w, 3000, 0, 600, 600);
      host->SetContent(new QWidget, QString::fromLatin1(type));
      hosts[type] = host;
    }
  }
  Label *label;
  CommandButton *button;
  TextBox *text, *framed;
  MultiLineTextBox *multi;
  ListBox *list;
  ComboBox *combo;
  CheckBox *check;
  Frame *frame;
  Image *image;
  TabStrip *tabs;
  SkinLabel *skinLabel;
  QMap<QString, ControlHost *> hosts;
};

// A window with plain labels in two containers and a skin-label array for each.
class Labelled : public Form {
public:
  Labelled() {
    QWidget *w = Client();
    // Each skin-label array starts with one design-time element at index 0, which MirrorLabels
    // keeps and appends after; a zero-size one suffices.
    top << Add<SkinLabel>(w, 0, 0, 0, 0);
    top.first()->SetCaption("design");
    visible = Add<Label>(w, 120, 240, 1500, 255);
    visible->SetCaption("Subject:");
    QFont font("Verdana");
    font.setPointSizeF(8.25);
    font.setBold(true);
    visible->SetFont(font);
    // A hidden label, to check that its mirror is created hidden too.
    hidden = Add<Label>(w, 120, 600, 900, 195);
    hidden->SetCaption("Hidden");
    hidden->SetVisible(false);
    frame = Add<Frame>(w, 2000, 0, 3000, 2000);
    inFrame << Add<SkinLabel>(frame, 0, 0, 0, 0);
    framed = Add<Label>(frame, 60, 300, 1000, 255);
    framed->SetCaption("Framed");
    // A SkinLabel already on the window, which MirrorLabels must not mirror as if it were a plain
    // label.
    alreadySkin = Add<SkinLabel>(w, 120, 1000, 900, 195);
    SetClientSize(6000, 3000);
  }
  QList<SkinLabel *> top, inFrame;
  Label *visible, *hidden, *framed;
  Frame *frame;
  SkinLabel *alreadySkin;
};

// The operation codes of the calls SkinCompanion has recorded since the last ClearRecord, in call
// order.
QList<int> Operations() {
  QList<int> ops;
  for (const SkinCompanion::Call &call : SkinCompanion::Record())
    ops << call.operation;
  return ops;
}
} // namespace

class SkinTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ProgramResources::Register();
    modLivrey::InitBranding();
    // Each test starts with an empty call record and the real version answer, so overrides from
    // earlier tests cannot leak in.
    SkinCompanion::ClearRecord();
    VersionQuery::ResetForTesting();
  }
  void TearDown() override {
    closeWindows();
    Forms::Unload<frmSplash>();
    // objSkin may point at this fixture's skin or at a test's local Skin, both gone after the
    // test, so it is cleared here.
    modSkin::objSkin = nullptr;
    VersionQuery::ResetForTesting();
    SkinCompanion::ClearRecord();
    MainWindowTest::TearDown();
  }

  // A skin of distinctive colours, so that a control left alone cannot pass for a coloured one.
  Skin *distinctSkin() {
    // Each call writes the file again and replaces the fixture's earlier Skin, destroying it, so
    // callers must set objSkin again after every call.
    const QString path = dataPath("test-skin.ini");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Skin]\nBackColor=250, 10, 20\nForeColor=5, 60, 200\nPanelColor=30, 160, 40\n"
               "Style=Fusion\n");
    file.close();
    skin = std::make_unique<Skin>(nullptr, path);
    return skin.get();
  }

  // Unloads every window a test may open, so that the next Load builds and skins the window
  // afresh.
  static void closeWindows() {
    Forms::Unload<frmCustom>();
    Forms::Unload<Form3>();
    Forms::Unload<Form8>();
    Forms::Unload<frmAbout>();
    Forms::Unload<Form1>();
  }

  std::unique_ptr<Skin> skin;
};

TEST_F(SkinTest, TheShippedSkinCarriesItsColoursStyleAndSheet) {
  // Read from the program's resources, so ProgramResources::Register in SetUp must have run first.
  Skin shipped(nullptr, ":/skin.ini");
  EXPECT_EQ(shipped.BackColor(), QColor(255, 255, 255));
  EXPECT_EQ(shipped.ForeColor(), QColor(0, 0, 0));
  EXPECT_EQ(shipped.PanelColor(), QColor(235, 235, 235));
  ASSERT_NE(shipped.Style(), nullptr);
  EXPECT_FALSE(shipped.StyleSheet().isEmpty());
}

TEST_F(SkinTest, SplashLoadSkinsTheSplashThenHandsTheSkinToTheCompanionAndStartsIt) {
  // Loading the splash on its own sets objSkin to its skin skn, applies that skin's sheet and
  // panel colour, and records two companion calls in order, the first with skn as its argument.
  frmSplash &splash = Forms::Load<frmSplash>();

  EXPECT_EQ(modSkin::objSkin.data(), splash.skn);
  EXPECT_EQ(splash.styleSheet(), splash.skn->StyleSheet());
  EXPECT_EQ(splash.palette().color(QPalette::Window), QColor(235, 235, 235));
  ASSERT_EQ(Operations(), QList<int>({2, 5}));
  EXPECT_EQ(SkinCompanion::Record()[0].argument.data(), splash.skn);
  EXPECT_TRUE(splash.Timer2->Enabled());
}

TEST_F(SkinTest, EachSkinnedWindowIsColouredAndSkinnedAtItsLoad) {
  writeData("messages.txt", "a message|a subject\r\n");
  // A control of the window, with the skin's colours it takes.
  struct Skinned {
    const char *name;
    std::function<Control *(Form &)> control;
    std::optional<QColor> back, fore; // nothing: a colour the skin does not set
  };
  // Each window is opened afresh, so that its own load skins it.
  const struct {
    const char *name;
    std::function<Form &()> open;
    QList<Skinned> controls;
  } windows[] = {
      {"main window",
       [this]() -> Form & { return load(); },
       {{"txtSubject", [](Form &f) { return static_cast<Form1 &>(f).txtSubject; }, Back, Fore},
        {"cmdSave", [](Form &f) { return static_cast<Form1 &>(f).cmdSave; }, Back, {}}}},
      {"template editor",
       [this]() -> Form & {
         load();
         return Forms::Load<frmCustom>();
       },
       {{"txtName(0)", [](Form &f) { return static_cast<frmCustom &>(f).txtName[0]; }, Back,
         Fore}}},
      {"help window",
       []() -> Form & { return Forms::Load<Form8>(); },
       {{"rtf1", [](Form &f) { return static_cast<Form8 &>(f).rtf1; }, {}, {}},
        {"Check1", [](Form &f) { return static_cast<Form8 &>(f).Check1; }, {}, {}}}},
      {"About box",
       []() -> Form & { return Forms::Load<frmAbout>(); },
       {{"Picture1", [](Form &f) { return static_cast<frmAbout &>(f).Picture1; }, Panel, {}}}},
      {"Saved Messages window",
       []() -> Form & { return Forms::Load<Form3>(); },
       {{"List1", [](Form &f) { return static_cast<Form3 &>(f).List1; }, Back, Fore},
        {"txtSubject", [](Form &f) { return static_cast<Form3 &>(f).txtSubject; }, Back, Fore},
        {"Text1", [](Form &f) { return static_cast<Form3 &>(f).Text1; }, Back, Fore},
        {"Command1", [](Form &f) { return static_cast<Form3 &>(f).Command1; }, Back, {}}}},
  };
  // The shipped skin, whose sheet must not be empty for the sheet check in each round to mean
  // anything.
  Skin shipped(nullptr, ":/skin.ini");
  ASSERT_FALSE(shipped.StyleSheet().isEmpty());
  for (const auto &w : windows) {
    SCOPED_TRACE(w.name);
    // A skin of distinctive colours, for the window's style and palette and its controls'
    // colours.
    closeWindows();
    // closeWindows comes first so that no open window still uses the skin that distinctSkin is
    // about to replace.
    modSkin::objSkin = distinctSkin();
    // Opening the window runs its load, which must apply objSkin: the skin's style, Panel as the
    // Window colour and Back as the Base colour.
    Form &window = w.open();
    EXPECT_EQ(window.style(), skin->Style());
    EXPECT_EQ(window.palette().color(QPalette::Window), Panel);
    EXPECT_EQ(window.palette().color(QPalette::Base), Back);
    for (const Skinned &c : w.controls) {
      SCOPED_TRACE(c.name);
      const Control *control = c.control(window);
      if (c.back)
        EXPECT_EQ(control->BackColor(), *c.back);
      if (c.fore)
        EXPECT_EQ(control->ForeColor(), *c.fore);
      EXPECT_EQ(control->Widget()->style(), skin->Style());
    }
    // A skinned window also gets a window region, so its mask is not empty.
    EXPECT_FALSE(window.mask().isEmpty());

    // The shipped skin, for its style sheet (a sheet puts a style of its own over the skin's).
    closeWindows();
    modSkin::objSkin = &shipped;
    EXPECT_EQ(w.open().styleSheet(), shipped.StyleSheet());
  }
  closeWindows();
  // objSkin pointed at the local shipped skin, which ends with this test.
  modSkin::objSkin = nullptr;
}

TEST_F(SkinTest, ControlsTakeTheSkinColoursByTheirTypeName) {
  modSkin::objSkin = distinctSkin();
  // The window is built while objSkin is set, but nothing is coloured until the calls below; the
  // colours recorded before tell kept ones from changed ones.
  AllControls window;
  struct Case {
    QString name;
    Control *control;
    std::optional<QColor> back, fore; // nothing: the control keeps its own
  };
  const QList<Case> cases = {
      {"CommandButton", window.button, Back, {}},
      {"TextBox", window.text, Back, Fore},
      {"multi-line TextBox", window.multi, Back, Fore},
      {"TextBox in a frame", window.framed, Back, Fore},
      {"ListBox", window.list, Back, Fore},
      {"ComboBox", window.combo, Back, Fore},
      {"ListView", window.hosts["ListView"], Back, Fore},
      {"FileListBox", window.hosts["FileListBox"], Back, Fore},
      {"DirListBox", window.hosts["DirListBox"], Back, Fore},
      {"DriveListBox", window.hosts["DriveListBox"], Back, Fore},
      {"PictureBox", window.hosts["PictureBox"], Panel, {}},
      {"Label", window.label, {}, {}},
      {"CheckBox", window.check, {}, {}},
      {"Frame", window.frame, {}, {}},
      {"Image", window.image, {}, {}},
      {"TabStrip", window.tabs, {}, {}},
      {"SkinLabel", window.skinLabel, {}, {}},
      {"WebBrowser", window.hosts["WebBrowser"], {}, {}},
  };
  QList<QColor> backBefore, foreBefore;
  for (const Case &c : cases) {
    backBefore << c.control->BackColor();
    foreBefore << c.control->ForeColor();
  }

  // ColorControls goes by each control's type name: edit and list kinds take back and fore,
  // buttons only back, picture boxes the panel colour, and the rest keep their own.
  modSkin::ColorControls(window, Back, Fore, Panel);
  for (int i = 0; i < cases.size(); ++i) {
    const Case &c = cases[i];
    SCOPED_TRACE(c.name.toStdString());
    // A case with no colour expects the one the control had before the call.
    EXPECT_EQ(c.control->BackColor(), c.back.value_or(backBefore[i]));
    EXPECT_EQ(c.control->ForeColor(), c.fore.value_or(foreBefore[i]));
  }

  // Skinning the window gives every control the skin's look and keeps the colours just set.
  modSkin::SkinForm(window);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    if (c.back)
      EXPECT_EQ(c.control->BackColor(), *c.back);
    if (c.fore)
      EXPECT_EQ(c.control->ForeColor(), *c.fore);
    // SkinForm sets the skin's style on each control's widget, not only on the window.
    EXPECT_EQ(c.control->Widget()->style(), skin->Style());
  }
}

TEST_F(SkinTest, WithoutASkinControlTheWindowIsNeitherColouredNorSkinnedButItsRegionIsReset) {
  AllControls window;
  const QColor before = window.text->BackColor();
  modSkin::SkinForm(window);
  EXPECT_EQ(window.text->BackColor(), before);
  // WA_SetStyle stays off, so the window still follows the application style.
  EXPECT_FALSE(window.testAttribute(Qt::WA_SetStyle));
  EXPECT_EQ(window.style(), QApplication::style());
  EXPECT_TRUE(window.styleSheet().isEmpty());
  EXPECT_FALSE(window.mask().isEmpty());
}

// The region is built from Width and Height as they read, rounded and used as pixels; the mask's
// bounding rectangle must be exactly that.
TEST_F(SkinTest, TheResetRegionTakesTwipsAsPixelsSoTheGrownWindowIsNotClipped) {
  AllControls window;
  window.resize(300, 200);
  modSkin::ResetWindowRegion(window);
  const QRect region = window.mask().boundingRect();
  EXPECT_EQ(region,
            QRect(0, 0, int(std::lround(window.Width())), int(std::lround(window.Height()))));

  // After maximizing and growing to 1600 by 1200, the mask must still cover the whole window
  // rectangle.
  window.showMaximized();
  window.resize(1600, 1200);
  EXPECT_TRUE(window.mask().contains(window.rect()));
}

// IsVistaOrLater needs a query result of exactly 1, the NT platform and a major version of 6 or
// more: results 0 and 2 fail, and so does platform 1 even with major 6.
TEST_F(SkinTest, MainLoadCallsTheCompanionAndResetsTheRegionOnlyFromVistaOn) {
  const struct {
    const char *name;
    int result;
    uint32_t platform, major;
    bool vista;
  } systems[] = {
      {"Windows 10", 1, VersionQuery::PlatformNT, 10, true},
      {"Windows Vista", 1, VersionQuery::PlatformNT, 6, true},
      {"Windows XP", 1, VersionQuery::PlatformNT, 5, false},
      {"Windows 98", 1, 1, 6, false},
      {"failing query", 0, VersionQuery::PlatformNT, 10, false},
      {"query answering 2", 2, VersionQuery::PlatformNT, 10, false},
  };
  for (const auto &s : systems) {
    SCOPED_TRACE(s.name);
    SkinCompanion::ClearRecord();
    VersionQuery::SetForTesting(s.result, s.platform, s.major, 0);
    EXPECT_EQ(modSkin::IsVistaOrLater(), s.vista);
    Form1 &main = load();
    // Only from Vista on does the main window's load make one companion call and set a region;
    // below it, both the record and the mask stay empty.
    EXPECT_EQ(Operations(), s.vista ? QList<int>{6} : QList<int>{});
    EXPECT_EQ(main.mask().isEmpty(), !s.vista);
    Forms::Unload<Form1>();
  }
}

// The closing call is recorded even at major version 5, which IsVistaOrLater rejects.
TEST_F(SkinTest, TheClosingCallIsMadeOnEveryVersion) {
  VersionQuery::SetForTesting(1, VersionQuery::PlatformNT, 5, 1);
  modSkin::CompanionClose();
  EXPECT_EQ(Operations(), QList<int>{6});
}

TEST_F(SkinTest, EachPlainLabelGetsASkinLabelOverItInTheChosenArray) {
  Labelled window;
  // The chooser picks the array by the label's container, so the framed label goes to inFrame and
  // the others to top.
  modSkin::MirrorLabels(window, [&](const Label &label) -> QList<SkinLabel *> & {
    return label.Container() == window.frame ? window.inFrame : window.top;
  });

  // top holds its design element plus the mirrors of visible and hidden, 3 in all; inFrame holds
  // its design element plus framed's mirror, 2; alreadySkin adds nothing.
  ASSERT_EQ(window.top.size(), 3);
  ASSERT_EQ(window.inFrame.size(), 2);
  const struct {
    Label *label;
    SkinLabel *mirror;
  } pairs[] = {{window.visible, window.top[1]},
               {window.hidden, window.top[2]},
               {window.framed, window.inFrame[1]}};
  for (const auto &p : pairs) {
    SCOPED_TRACE(p.label->Caption().toStdString());
    EXPECT_EQ(p.mirror->Container(), p.label->Container());
    EXPECT_EQ(QRectF(p.mirror->Left(), p.mirror->Top(), p.mirror->Width(), p.mirror->Height()),
              QRectF(p.label->Left(), p.label->Top(), p.label->Width(), p.label->Height()));
    EXPECT_EQ(p.mirror->Font(), p.label->Font());
    EXPECT_EQ(p.mirror->Caption(), p.label->Caption());
    EXPECT_EQ(p.mirror->Visible(), p.label->Visible());
    // In children() a later sibling is drawn in front, so the mirror must come after its label.
    const QObjectList stack = p.label->Container()->children();
    EXPECT_GT(stack.indexOf(p.mirror), stack.indexOf(p.label)) << "in front of the label";
    EXPECT_TRUE(window.Controls().contains(p.mirror));
  }
  // The plain labels keep their state.
  EXPECT_TRUE(window.visible->Visible());
  EXPECT_FALSE(window.hidden->Visible());
  EXPECT_FALSE(window.top[2]->Visible());
  EXPECT_TRUE(window.top[1]->Visible());
  EXPECT_EQ(window.top[1]->Font().family(), "Verdana");

  // Visible() reads the flag, while isVisible() after show tells whether the widget really shows,
  // so the hidden label's mirror must stay unseen.
  window.show();
  EXPECT_TRUE(window.top[1]->isVisible());
  EXPECT_FALSE(window.top[2]->isVisible());
}

TEST_F(SkinTest, MirroringIntoOneArrayLeavesEarlierSkinLabelsAlone) {
  Labelled window;
  // This overload sends every label, the framed one too, into top after its design element, in the
  // order they were added.
  modSkin::MirrorLabels(window, window.top);
  QStringList captions;
  for (SkinLabel *element : window.top)
    captions << element->Caption();
  EXPECT_EQ(captions, QStringList({"design", "Subject:", "Hidden", "Framed"}));
  EXPECT_EQ(window.inFrame.size(), 1);
}

TEST_F(SkinTest, TheMainWindowMirrorsEachLabelIntoTheArrayOfItsContainer) {
  Form1 &main = load();
  int labels = 0;
  for (Control *control : main.Controls()) {
    if (control->TypeName() != "Label")
      continue;
    ++labels;
    auto *label = static_cast<Label *>(control);
    // Labels in Frame1 mirror into SkinLabel2, labels in Frame2 into SkinLabel3, and all others
    // into SkinLabel1.
    const QList<SkinLabel *> &array = label->Container() == main.Frame1   ? main.SkinLabel2
                                      : label->Container() == main.Frame2 ? main.SkinLabel3
                                                                          : main.SkinLabel1;
    // begin() + 1 skips each array's design element.
    const bool mirrored = std::any_of(array.begin() + 1, array.end(), [&](SkinLabel *s) {
      return s->Caption() == label->Caption() && s->Top() == label->Top() &&
             s->Left() == label->Left() && s->Container() == label->Container();
    });
    EXPECT_TRUE(mirrored) << label->Caption().toStdString();
  }
  EXPECT_GT(labels, 0);
  // Three design elements plus one mirror per label: no label is mirrored twice and no extra skin
  // label is added.
  EXPECT_EQ(main.SkinLabel1.size() + main.SkinLabel2.size() + main.SkinLabel3.size(), 3 + labels);
}

TEST_F(SkinTest, TheTemplateEditorMirrorsItsLabelsAgainAtEveryLoad) {
  load();
  auto mirrored = [] {
    frmCustom &editor = Forms::Load<frmCustom>();
    QStringList captions;
    for (SkinLabel *element : editor.SkinLabel1.mid(1))
      captions << element->Caption();
    return captions;
  };
  const QStringList first = mirrored();
  EXPECT_TRUE(first.contains("Link Open"));
  EXPECT_TRUE(first.contains("Name"));
  Forms::Unload<frmCustom>();
  // A reload builds the editor anew, and its mirrors come back with the same captions in the same
  // order, not doubled.
  EXPECT_EQ(mirrored(), first);
}
