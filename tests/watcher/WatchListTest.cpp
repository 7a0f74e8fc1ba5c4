/*
 * Tests the watched-thread list and the auto-watch against pages from a local HTTP server, with
 * the real browser. SetUp routes three pages and calls start(), which loads the window and counts
 * each DownloadComplete signal in `completed`. The helpers go, watch and doubleClick take a
 * snapshot of that counter and wait until it rises on the expected address. The tests then drive
 * the form through its buttons and list clicks. They read measured sizes from lstSizes and
 * measurement status from status panel 2.
 */
#include <QTest>

#include "WatcherFixture.h"
#include "platform/WebBrowser.h"
#include "support/Fixtures.h"

// The watched-thread list and the auto-watch, with the browser on pages served from here.
class WatchListTest : public Form1Test {
protected:
  void SetUp() override {
    Form1Test::SetUp();
    // Each page has a different body length, so a measured size shows which thread it came from.
    server.route("/p1", Page("Thread one", QByteArray(1000, 'a')));
    server.route("/p2", Page("Thread two", QByteArray(2000, 'b')));
    server.route("/p3", Page("Thread three", QByteArray(3000, 'c')));
    start();
  }
  void start() {
    loadSettled();
    // EverySizeStaysWithItsOwnThread calls start() again after unloading the form, which connects
    // the counter to the new form's browser.
    QObject::connect(form().WebBrowser1, &WebBrowser::DownloadComplete, [this] { ++completed; });
  }

  void go(const QString &address) {
    // The snapshot keeps an earlier download from ending the wait, and the address check keeps a
    // download of another page from ending it.
    const int before = completed;
    form().WebBrowser1->Navigate(address);
    ASSERT_TRUE(RunUntil([&] {
      return completed > before && form().WebBrowser1->LocationURL() == address;
    })) << address.toStdString();
  }
  // "Watch This Post" on a page, waiting for its measurement to end either way.
  void watch(const QString &address) {
    go(address);
    // The wait ends either when panel 2 shows completion or when a new message box appears,
    // because a failed measurement shows a box instead of completing.
    const qsizetype boxCount = boxes.boxes.size();
    form().cmdAdd->click();
    ASSERT_TRUE(WaitUntil(
        [&] { return panel(2) == "Response completed" || boxes.boxes.size() > boxCount; }));
  }
  // Double-clicks the list's entry as the user does, and waits for the page it opens.
  void doubleClick(ListBox *list, int row) {
    const int before = completed;
    // The row's text is read before the double-click because it is the address the browser must
    // reach.
    const QString address = list->List(row);
    DoubleClickEntry(*list, row);
    ASSERT_TRUE(RunUntil([&] {
      return completed > before && form().WebBrowser1->LocationURL() == address;
    })) << address.toStdString();
  }
  // Expected sizes are the length of the whole generated page, not just its body, so they are
  // built the same way the server builds them.
  static qsizetype PageSize(const QByteArray &title, int body) {
    return Page(title, QByteArray(body, 'x')).size();
  }

  // The counter is never reset, so it is only ever compared with a snapshot.
  int completed = 0;
};

TEST_F(WatchListTest, WatchingListsAThreadOnceAndMeasuresItAgain) {
  Form1 &f = form();
  go(thread("/p1"));
  f.cmdAdd->click();
  // Listed at once, with a place of its own for the size that is still being measured.
  EXPECT_EQ(f.lstPosts->Items(), QStringList{thread("/p1")});
  EXPECT_EQ(sizes(), QStringList{"-"});
  ASSERT_TRUE(WaitUntil([&] { return panel(2) == "Response completed"; }));
  EXPECT_EQ(sizes(), QStringList{QString::number(PageSize("Thread one", 1000))});

  // The body grows to 1500 bytes, so the second watch must replace the size while keeping a single
  // list entry.
  server.route("/p1", Page("Thread one", QByteArray(1500, 'a')));
  watch(thread("/p1"));
  EXPECT_EQ(f.lstPosts->Items(), QStringList{thread("/p1")});
  EXPECT_EQ(sizes(), QStringList{QString::number(PageSize("Thread one", 1500))});

  // Case and a fragment make another thread.
  EXPECT_FALSE(f.IsWatched(thread("/P1")));
  EXPECT_FALSE(f.IsWatched(thread("/p1#last")));
  EXPECT_EQ(f.WatchedIndex(thread("/p1")), 0);
}

TEST_F(WatchListTest, ClicksDoubleClicksAndViews) {
  Form1 &f = form();
  f.Show();
  f.TabStrip2->SelectTab(2);
  f.lstPosts->AddItem(thread("/p1"));
  f.lstPosts->AddItem(thread("/p2"));
  f.lstSizes->AddItem("1");
  f.lstSizes->AddItem("2");

  // With no row selected, Delete removes nothing.
  f.cmdDel->click(); // nothing selected
  EXPECT_EQ(f.lstPosts->ListCount(), 2);

  // Clicks on the list, as the user makes them.
  ClickEntry(*f.lstPosts, 1);
  EXPECT_EQ(panel(2), thread("/p2"));
  ClickEntry(*f.lstPosts, 0);
  EXPECT_EQ(panel(2), thread("/p1"));
  DoubleClickEntry(*f.lstPosts, 1);
  EXPECT_EQ(panel(2), thread("/p2"));
  EXPECT_EQ(f.intAutoWatch, 4);
  // No Auto-Insert yet, so the opened page holds the (empty) inserted text: it is measured again.
  const QString size2 = QString::number(PageSize("Thread two", 2000));
  // RunUntil is used here instead of WaitUntil because the handlers make document calls, which the
  // browser answers only inside an exec() loop.
  ASSERT_TRUE(RunUntil([&] { return panel(2) == "Response completed"; }));
  EXPECT_EQ(f.WebBrowser1->LocationURL(), thread("/p2"));
  // Only the double-clicked row's size changes, and row 0 keeps "1".
  EXPECT_EQ(sizes(), QStringList({"1", size2}));

  f.TabStrip1->SelectTab(2);
  EXPECT_FALSE(f.lstPosts->isVisibleTo(f.Frame3));
  EXPECT_FALSE(f.cmdAdd->isVisibleTo(f.Frame3));
  EXPECT_FALSE(f.cmdDel->isVisibleTo(f.Frame3));
  EXPECT_TRUE(f.lstNew->isVisibleTo(f.Frame3));
  EXPECT_TRUE(f.cmdReplies->isVisibleTo(f.Frame3));
  f.lstNew->AddItem(thread("/p1"));
  f.lstNew->AddItem(thread("/p3"));
  ClickEntry(*f.lstNew, 1);
  EXPECT_EQ(panel(2), thread("/p3"));

  f.TabStrip1->SelectTab(1);
  EXPECT_TRUE(f.lstPosts->isVisibleTo(f.Frame3));
  EXPECT_TRUE(f.cmdAdd->isVisibleTo(f.Frame3));
  EXPECT_FALSE(f.lstNew->isVisibleTo(f.Frame3));
  EXPECT_FALSE(f.cmdReplies->isVisibleTo(f.Frame3));

  // Deleting row 0 removes the thread and its size together, and leaves lstNew untouched.
  ClickEntry(*f.lstPosts, 0);
  f.cmdDel->click();
  EXPECT_EQ(f.lstPosts->Items(), QStringList{thread("/p2")});
  EXPECT_EQ(sizes(), QStringList{size2});
  EXPECT_EQ(f.lstNew->Items(), QStringList({thread("/p1"), thread("/p3")}));
}

TEST_F(WatchListTest, EverySizeStaysWithItsOwnThread) {
  // /p2 sends 300 of the 900 bytes it announces and then resets, so its measurement fails with a
  // connection-reset box and its size stays "-".
  resetRoute("/p2");
  watch(thread("/p1"));
  watch(thread("/p2"));
  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_EQ(boxes.boxes.first().prompt, ClientErrorText(TcpClient::ErrConnectionReset));
  watch(thread("/p3"));
  const QString size1 = QString::number(PageSize("Thread one", 1000));
  const QString size3 = QString::number(PageSize("Thread three", 3000));
  EXPECT_EQ(sizes(), QStringList({size1, "-", size3}));

  // Restart: the lists are saved as the window closes and read back at the next start.
  form().SavePosts();
  form().SaveSizes();
  // Each size is saved followed by two CRLF pairs, and the "-" placeholder is saved as it stands.
  EXPECT_EQ(readData("sizes.txt"), (size1 + "\r\n\r\n-\r\n\r\n" + size3 + "\r\n\r\n").toLatin1());
  Forms::Unload<Form1>();
  start();
  EXPECT_EQ(form().lstPosts->Items(), QStringList({thread("/p1"), thread("/p2"), thread("/p3")}));
  EXPECT_EQ(sizes(), QStringList({size1, "-", size3}));

  form().lstPosts->SetListIndex(0);
  form().cmdDel->click();
  EXPECT_EQ(sizes(), QStringList({"-", size3}));

  // The thread without a size is not reported: its page becomes its first size.
  server.route("/p2", Page("Thread two", QByteArray(2000, 'b')));
  server.route("/p3", Page("Thread three", QByteArray(3600, 'c')));
  form().cmdReplies->click();
  ASSERT_TRUE(WaitUntil([&] { return panel(1).startsWith("finished"); }));
  EXPECT_EQ(panel(1), "finished - 1 new replies found");
  EXPECT_EQ(form().lstNew->Items(), QStringList{thread("/p3")});
  EXPECT_EQ(sizes(), QStringList({QString::number(PageSize("Thread two", 2000)), size3}));
  // The check of new replies shows no further message box.
  EXPECT_EQ(boxes.boxes.size(), 1);
}

TEST_F(WatchListTest, AMeasurementFindsItsThreadOrIsDropped) {
  Form1 &f = form();
  watch(thread("/p1"));
  go(thread("/p2"));
  // The /p2 answer is held, so row 0 can be deleted while /p2 is still being measured.
  holdRoute("/p2");
  f.cmdAdd->click();
  ASSERT_TRUE(WaitUntil([&] { return peer; }));
  f.lstPosts->SetListIndex(0);
  f.cmdDel->click();
  // The 321 bytes land on /p2, which has moved from row 1 to row 0, so the result is matched by
  // address and not by row.
  peer->write(Response(QByteArray(321, 'z')));
  peer->disconnectFromHost();
  ASSERT_TRUE(WaitUntil([&] { return panel(2) == "Response completed"; }));
  EXPECT_EQ(sizes(), QStringList{"321"});

  // Removed while it is measured: the result goes nowhere.
  peer = nullptr;
  f.cmdAdd->click();
  ASSERT_TRUE(WaitUntil([&] { return peer; }));
  f.lstPosts->SetListIndex(0);
  f.cmdDel->click();
  // A different thread with its own size takes row 0, and the late 999-byte result must not
  // overwrite it.
  f.lstPosts->AddItem(thread("/p3"));
  f.lstSizes->AddItem("33");
  peer->write(Response(QByteArray(999, 'z')));
  peer->disconnectFromHost();
  ASSERT_TRUE(WaitUntil([&] { return panel(2) == "Response completed"; }));
  EXPECT_EQ(sizes(), QStringList{"33"});
}

// The auto-watch, armed as Auto-Insert arms it, on the real browser.
TEST_F(WatchListTest, TheThreadPageShowingTheInsertedTextIsWatched) {
  Form1 &f = form();
  server.route("/post", Page("Reply", "<form action='/thread' method='get'>"
                                      "<textarea name='message'></textarea></form>"));
  server.route("/thread", Page("Thread", "<div class='post'>THANKS ALL FOR THE HELP</div>"));
  go(thread("/post"));
  // The page shows the text in capitals and without the trailing line breaks, yet it still counts
  // as showing it.
  f.strInsertedMessage = "Thanks all for the help\r\n\r\n";
  f.intAutoWatch = 4;
  const int before = completed;
  RunPageScript(f.WebBrowser1->page(), "document.forms[0].submit()");
  // The wait needs both conditions, because the list gains the entry during the submitted page's
  // download.
  ASSERT_TRUE(RunUntil([&] { return completed > before && f.lstPosts->ListCount() == 1; }));
  const QString address = f.WebBrowser1->LocationURL();
  EXPECT_TRUE(address.startsWith(thread("/thread?message=")));
  EXPECT_EQ(f.lstPosts->Items(), QStringList{address});
  // A hit disarms the auto-watch.
  EXPECT_EQ(f.intAutoWatch, 0);
  ASSERT_TRUE(RunUntil([&] { return panel(2) == "Response completed"; }));
  EXPECT_EQ(sizes(),
            QStringList{QString::number(
                Page("Thread", "<div class='post'>THANKS ALL FOR THE HELP</div>").size())});
}

TEST_F(WatchListTest, FourDownloadsWithoutTheTextDisarm) {
  Form1 &f = form();
  server.route("/quote", Page("Quote", "<p>thanks all for the help</p>"));
  f.strInsertedMessage = "Thanks all for the help\r\n\r\n";
  f.intAutoWatch = 4;
  for (const char *path : {"/p1", "/p2", "/p3", "/p1"})
    go(thread(path));
  // Four downloads without the text count the auto-watch down from 4 to 0.
  EXPECT_EQ(f.intAutoWatch, 0);
  go(thread("/quote"));
  // Once it is at 0, a page that shows the text is neither counted nor watched.
  EXPECT_EQ(f.intAutoWatch, 0);
  EXPECT_TRUE(f.lstPosts->Items().isEmpty());
  // Armed again, the page that shows the text is watched.
  f.intAutoWatch = 4;
  go(thread("/p2"));
  go(thread("/quote"));
  EXPECT_EQ(f.lstPosts->Items(), QStringList{thread("/quote")});
}

TEST_F(WatchListTest, ADoubleClickBeforeAnyAutoInsertMeasuresTheThreadAgain) {
  Form1 &f = form();
  f.lstPosts->AddItem(thread("/p1"));
  f.lstSizes->AddItem("5");
  f.lstPosts->SetListIndex(0);
  // The signal is emitted directly, with row 0 selected beforehand as a click would select it.
  emit f.lstPosts->DblClick();
  ASSERT_TRUE(RunUntil([&] { return sizes() != QStringList{"5"}; }));
  EXPECT_EQ(sizes(), QStringList{QString::number(PageSize("Thread one", 1000))});
  EXPECT_EQ(f.lstPosts->ListCount(), 1);
  // With no inserted text, the opened page counts as a hit: its size is measured again, no second
  // entry is added, and the auto-watch ends at 0.
  EXPECT_EQ(f.intAutoWatch, 0);
}

// A double-click on either list arms the auto-watch for four completed downloads, the opened
// thread's own page being the first: a hit on the fourth is watched, one on the fifth is not.
TEST_F(WatchListTest, ADoubleClickArmsTheAutoWatchForFourDownloads) {
  Form1 &f = form();
  server.route("/quote", Page("Quote", "<p>THANKS ALL FOR THE HELP</p>"));
  f.Show();
  f.TabStrip2->SelectTab(2);
  const struct {
    const char *name;
    // A pointer to member picks which list of the form gets double-clicked.
    ListBox *Form1::*list;
    int tab;
    // misses counts the pages before /quote, including the thread's own page: 3 puts /quote 4th,
    // and 4 puts it 5th.
    int misses;
  } cases[] = {
      {"new replies, hit on the 4th", &Form1::lstNew, 2, 3},
      {"new replies, hit on the 5th", &Form1::lstNew, 2, 4},
      {"watched threads, hit on the 4th", &Form1::lstPosts, 1, 3},
      {"watched threads, hit on the 5th", &Form1::lstPosts, 1, 4},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    f.lstPosts->Clear();
    f.lstSizes->Clear();
    f.lstNew->Clear();
    f.lstPosts->AddItem(thread("/p1"));
    f.lstSizes->AddItem("5");
    // The new-replies row must name a thread that is already watched.
    if (c.list == &Form1::lstNew)
      f.lstNew->AddItem(thread("/p1"));
    f.TabStrip1->SelectTab(c.tab);
    f.strInsertedMessage = "Thanks all for the help\r\n\r\n";
    ASSERT_EQ(f.intAutoWatch, 0);

    doubleClick(f.*c.list, 0);
    EXPECT_EQ(f.intAutoWatch, 3) << "the thread's page is the first check";
    const char *others[] = {"/p2", "/p3", "/p2"};
    // For misses 4 the loop opens /p2, /p3 and /p2, taking the counter from 3 down to 0 before
    // /quote.
    for (int i = 1; i < c.misses; ++i) {
      go(thread(others[i - 1]));
      EXPECT_EQ(f.intAutoWatch, 3 - i);
    }
    go(thread("/quote"));
    EXPECT_EQ(f.intAutoWatch, 0);
    const bool hit = c.misses < 4;
    EXPECT_EQ(f.lstPosts->Items(),
              hit ? QStringList({thread("/p1"), thread("/quote")}) : QStringList{thread("/p1")});
    if (hit)
      ASSERT_TRUE(RunUntil([&] { return !sizes().contains("-"); }));
    EXPECT_EQ(sizes().first(), "5") << "the thread opened is not measured again";
  }
}
