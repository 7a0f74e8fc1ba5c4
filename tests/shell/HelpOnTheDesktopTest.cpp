#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <functional>
#include <optional>

#include "main/Form3.h"
#include "shell/Form8.h"
#include "shell/frmAbout.h"
#include "support/Fixtures.h"
#include "support/MainWindow.h"
#include "support/UnderX.h"
#include "support/XDesktop.h"
#include "templates/frmCustom.h"

using namespace XDesktop;

namespace {

// The help window up at start-up above the main window, on an X server with a window manager;
// what is checked is what the window manager reports and does, and the user's input comes as
// real clicks.
class DISABLED_HelpOnTheDesktop : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(QFile::copy(POSTWRIGHT_SHIPPED_HELP, dataPath("Help.rtf")));
    load().Show();
    ASSERT_TRUE(help());
    ASSERT_TRUE(WaitUntil([&] { return managed(*help()) && comesForward(form()); }));
    ASSERT_TRUE(Above(Of(*help())));
    ASSERT_GT(Level(Of(*help())), Level(Of(form())));
  }
  void TearDown() override {
    Forms::Unload<frmAbout>();
    Forms::Unload<Form3>();
    Forms::Unload<frmCustom>();
    Forms::Unload<Form8>();
    MainWindowTest::TearDown();
  }

  static Form8 *help() { return Forms::Loaded<Form8>(); }
  static bool managed(const QWidget &window) { return Level(Of(window)) >= 0; }
  // Active, as the window manager reports it and as the program took it: a window the program
  // shows asks to be activated once it is mapped, and that request has gone out by then.
  static bool active(const QWidget &window) {
    return Active() == Of(window) && QApplication::activeWindow() == &window;
  }
  // Managed and active: the window manager brought it forward, or it came up so.
  static bool comesForward(const QWidget &window) { return managed(window) && active(window); }
  static bool minimised(const QWidget &window) {
    return Minimised(Of(window)) && window.isMinimized();
  }
  static QRect onScreen(const QWidget &widget) {
    return QRect(widget.mapToGlobal(QPoint()), widget.size());
  }
  QList<QRect> helpCovers() const {
    return help() && help()->isVisible() && !help()->isMinimized()
               ? QList<QRect>{help()->frameGeometry()}
               : QList<QRect>{};
  }
  // A click on a part of the widget that the help window does not cover.
  void clickOn(const QWidget &widget) {
    const QPoint at = Showing(onScreen(widget), helpCovers());
    ASSERT_NE(at, QPoint(-1, -1)) << "all covered";
    Click(at);
  }
  void choose(QMenu *menu, QAction *item) {
    QMenuBar *bar = form().menuBar();
    Click(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).center()));
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activePopupWidget() == menu; }));
    Click(menu->mapToGlobal(menu->actionGeometry(item).center()));
  }
  template <typename Window> Window *opens(const std::function<void()> &open) {
    open();
    Window *window = nullptr;
    EXPECT_TRUE(WaitUntil([&] {
      window = Forms::Loaded<Window>();
      return window && window->isVisible() && comesForward(*window);
    }));
    return window;
  }
  void viewHelp() {
    choose(form().aboutMenu, form().aboutMenuItem->Item(0));
    ASSERT_TRUE(WaitUntil([&] { return help() && comesForward(*help()); }));
  }
  void closeHelp() {
    Close(Of(*help()));
    ASSERT_TRUE(WaitUntil([&] { return !help(); }));
  }
  void restoreHelp() {
    Activate(Of(*help()));
    ASSERT_TRUE(WaitUntil([&] { return !Minimised(Of(*help())) && !help()->isMinimized(); }));
  }
};

// The ways a user brings a window forward: a click on a part of it that shows, or its button
// on a task bar.
struct Way {
  const char *name;
  bool click;
};
const Way ways[] = {{"a click", true}, {"the task bar", false}};

// Opened while the help window is up, the template editor comes up above it. The help window
// minimised, the editor is a window like any other program's: one the user clicks comes above
// it. Restored, the help window is above the main window, the editor and the other program
// again; the editor comes above it once the user brings it forward, and stays where it is,
// open, when the help window closes.
TEST_F(DISABLED_HelpOnTheDesktop, AWindowOpenedWhileItIsUpLeavesItsBandWhileItIsMinimised) {
  auto *editor = opens<frmCustom>([&] { clickOn(*form().cmdOptions); });
  ASSERT_TRUE(editor);
  const Window e = Of(*editor), h = Of(*help());
  EXPECT_TRUE(Above(e));
  EXPECT_GT(Level(e), Level(h));
  const QRect place = editor->frameGeometry();

  // Another program's window the editor overlaps, larger than it on every side.
  const QRect screen = editor->screen()->geometry();
  std::optional<OtherProgram> running;
  OtherProgram &other = running.emplace(place.adjusted(-60, -60, 60, 60).intersected(screen));
  ASSERT_TRUE(WaitUntil([&] { return Level(other.window()) >= 0 && Active() == other.window(); }));
  Activate(e);
  ASSERT_TRUE(WaitUntil([&] { return active(*editor); }));
  EXPECT_GT(Level(e), Level(other.window()));

  Minimise(h);
  ASSERT_TRUE(WaitUntil([&] { return minimised(*help()) && !Above(e); }));
  const QPoint otherShows = Showing(other.geometry(), {place});
  ASSERT_NE(otherShows, QPoint(-1, -1));
  Click(otherShows);
  ASSERT_TRUE(WaitUntil([&] { return Active() == other.window(); }));
  EXPECT_GT(Level(other.window()), Level(e));
  EXPECT_FALSE(Above(e));
  EXPECT_EQ(editor->frameGeometry(), place);

  restoreHelp();
  EXPECT_TRUE(Above(h));
  EXPECT_FALSE(Above(e));
  for (Window below : {Of(form()), e, other.window()})
    EXPECT_GT(Level(h), Level(below));

  // The other program ends, and the user clicks the editor.
  const Window ended = other.window();
  running.reset();
  ASSERT_TRUE(WaitUntil([&] { return Level(ended) < 0; }));
  clickOn(*editor->Label6);
  ASSERT_TRUE(WaitUntil([&] { return active(*editor) && Above(e); }));
  EXPECT_GT(Level(e), Level(h));

  closeHelp();
  EXPECT_TRUE(WaitUntil([&] { return !Above(e); }));
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->frameGeometry(), place);
}

// What opens while the help window is minimised, About and a box, stays out of its band. A box
// still up when the help window is restored comes above it, where the user can answer it.
TEST_F(DISABLED_HelpOnTheDesktop, WhatOpensWhileItIsMinimisedStaysOutOfItsBand) {
  Minimise(Of(*help()));
  ASSERT_TRUE(WaitUntil([&] { return minimised(*help()); }));
  auto *about = opens<frmAbout>([&] { choose(form().mnuAbout, form().mnuAboutItem->Item(0)); });
  ASSERT_TRUE(about);
  EXPECT_FALSE(Above(Of(*about)));

  showBoxes();
  const NextBox next([&](QMessageBox &box) {
    ASSERT_TRUE(WaitUntil([&] { return comesForward(box); }));
    EXPECT_FALSE(Above(Of(box)));
    restoreHelp();
    EXPECT_TRUE(WaitUntil([&] { return Above(Of(box)) && Level(Of(box)) > Level(Of(*help())); }));
    Click(onScreen(*box.button(QMessageBox::Ok)).center());
    EXPECT_TRUE(WaitUntil([&] { return !box.isVisible(); })) << "the box's OK is out of reach";
  });
  const QPoint preview = Showing(onScreen(*form().cmdPreview), {about->frameGeometry()});
  ASSERT_NE(preview, QPoint(-1, -1));
  Click(preview);
  ASSERT_TRUE(WaitUntil([&] { return next.answered(); }));

  EXPECT_FALSE(Above(Of(*about)));
  EXPECT_GT(Level(Of(*help())), Level(Of(*about)));
  EXPECT_GT(Level(Of(*help())), Level(Of(form())));
}

// Saved Messages, opened before the help window, comes above it when the user brings it
// forward, where it is; it leaves the band when the help window closes.
TEST_F(DISABLED_HelpOnTheDesktop, AWindowOpenedBeforeItComesAboveItWhenBroughtForward) {
  closeHelp();
  auto *saved = opens<Form3>([&] { clickOn(*form().cmdLoad); });
  ASSERT_TRUE(saved);
  const Window s = Of(*saved);
  const QRect place = saved->frameGeometry();
  for (const Way &way : ways) {
    SCOPED_TRACE(way.name);
    viewHelp();
    EXPECT_FALSE(Above(s));
    EXPECT_LT(Level(s), Level(Of(*help())));

    if (way.click)
      clickOn(*saved->List1);
    else
      Activate(s);
    ASSERT_TRUE(WaitUntil([&] { return active(*saved) && Above(s); }));
    EXPECT_GT(Level(s), Level(Of(*help())));
    EXPECT_EQ(saved->frameGeometry(), place);

    closeHelp();
    EXPECT_TRUE(WaitUntil([&] { return !Above(s); }));
    EXPECT_TRUE(saved->isVisible());
  }
}

// The main window brought forward stays under the help window.
TEST_F(DISABLED_HelpOnTheDesktop, TheMainWindowBroughtForwardStaysUnderIt) {
  for (const Way &way : ways) {
    SCOPED_TRACE(way.name);
    Activate(Of(*help()));
    ASSERT_TRUE(WaitUntil([&] { return active(*help()); }));
    if (way.click)
      clickOn(*form().StatusBar1);
    else
      Activate(Of(form()));
    ASSERT_TRUE(WaitUntil([&] { return active(form()); }));
    EXPECT_FALSE(Above(Of(form())));
    EXPECT_GT(Level(Of(*help())), Level(Of(form())));
  }
}

} // namespace

TEST(HelpOnTheDesktopTest, TheBandFollowsTheHelpWindowUnderAWindowManager) {
  QByteArray output;
  EXPECT_EQ(RunUnderX("DISABLED_HelpOnTheDesktop.*", &output, WindowManager::Openbox), 0)
      << output.toStdString();
  EXPECT_TRUE(output.contains("[  PASSED  ]") && !output.contains("[  PASSED  ] 0 tests"))
      << output.toStdString();
}
