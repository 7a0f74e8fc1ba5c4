/*
 * Adds to the main window a list of watched thread addresses, paired by index with a list of
 * sizes, and two TCP clients that fetch pages. wscSizes measures a thread when it is added;
 * wscPosts fetches each watched thread in turn during a check run. Each fetch keeps its address,
 * so its result lands on that thread even after the list has changed. A check run reports a thread
 * when its page has grown by more than 500 bytes over the stored size.
 */
#include "common/DataFiles.h"
#include "main/Form1.h"
#include "platform/DataFolder.h"
#include "platform/MsgBox.h"
#include "platform/TcpClient.h"
#include "platform/WebBrowser.h"
#include "watcher/HttpRules.h"

using HttpRules::NotMeasured;

// Must run before any fetch, because both clients are created here and every handler uses them.
void Form1::connectWatcher() {
  wscSizes = new TcpClient(this);
  wscPosts = new TcpClient(this);
  connect(cmdAdd, &CommandButton::Click, this, &Form1::cmdAdd_Click);
  connect(cmdDel, &CommandButton::Click, this, &Form1::cmdDel_Click);
  connect(cmdReplies, &CommandButton::Click, this, &Form1::cmdReplies_Click);
  connect(lstPosts, &ListBox::Click, this, &Form1::lstPosts_Click);
  connect(lstNew, &ListBox::Click, this, &Form1::lstNew_Click);
  connect(lstPosts, &ListBox::DblClick, this, &Form1::lstPosts_DblClick);
  connect(lstNew, &ListBox::DblClick, this, &Form1::lstNew_DblClick);
  connect(TabStrip1, &TabStrip::Click, this, &Form1::TabStrip1_Click);

  connect(wscSizes, &TcpClient::Connected, this, &Form1::wscSizes_Connect);
  connect(wscSizes, &TcpClient::SendProgress, this, &Form1::wscSizes_SendProgress);
  connect(wscSizes, &TcpClient::SendComplete, this, &Form1::wscSizes_SendComplete);
  connect(wscSizes, &TcpClient::DataArrival, this, &Form1::wscSizes_DataArrival);
  connect(wscSizes, &TcpClient::Closed, this, &Form1::wscSizes_Close);
  connect(wscSizes, &TcpClient::Error, this, &Form1::wscSizes_Error);
  connect(wscPosts, &TcpClient::Connected, this, &Form1::wscPosts_Connect);
  connect(wscPosts, &TcpClient::SendProgress, this, &Form1::wscPosts_SendProgress);
  connect(wscPosts, &TcpClient::SendComplete, this, &Form1::wscPosts_SendComplete);
  connect(wscPosts, &TcpClient::DataArrival, this, &Form1::wscPosts_DataArrival);
  connect(wscPosts, &TcpClient::Closed, this, &Form1::wscPosts_Close);
  connect(wscPosts, &TcpClient::Error, this, &Form1::wscPosts_Error);
}

// --- The watched-thread list -------------------------------------------------------------------

bool Form1::IsWatched(const QString &address) const { return WatchedIndex(address) >= 0; }

// Linear search for the first exact match; returns -1 when the address is absent.
short Form1::WatchedIndex(const QString &address) const {
  for (int i = 0; i < lstPosts->ListCount(); ++i)
    if (lstPosts->List(i) == address)
      return short(i);
  return -1;
}

// Makes lstSizes exactly as long as lstPosts, dropping extra sizes from the end or adding
// NotMeasured; for example, 3 posts and 5 sizes leave sizes 0 to 2.
void Form1::PairSizes() {
  while (lstSizes->ListCount() > lstPosts->ListCount())
    lstSizes->RemoveItem(lstSizes->ListCount() - 1);
  while (lstSizes->ListCount() < lstPosts->ListCount())
    lstSizes->AddItem(NotMeasured);
}

void Form1::SavePosts() {
  DataFiles::WriteRecords(DataFolder::File("posts.txt"), lstPosts->Items());
}

void Form1::SaveSizes() {
  PairSizes();
  DataFiles::WriteRecords(DataFolder::File("sizes.txt"), lstSizes->Items());
}

void Form1::cmdAdd_Click() {
  const QString address = WebBrowser1->LocationURL();
  if (address.isEmpty())
    return;
  // A new address gets a placeholder size and is measured; one already watched is measured again
  // at its index.
  if (!IsWatched(address)) {
    // Pairing before appending puts the new size at the new post's index.
    PairSizes();
    lstPosts->AddItem(address);
    lstSizes->AddItem(NotMeasured);
    MeasurePost(address, -1);
  } else {
    MeasurePost(address, WatchedIndex(address));
  }
}

void Form1::cmdDel_Click() {
  const int index = lstPosts->ListIndex();
  if (index < 0)
    return;
  // The size at the same index goes too, so the pair stays aligned; no file is written here.
  lstSizes->RemoveItem(index);
  lstPosts->RemoveItem(index);
}

void Form1::lstPosts_Click() { StatusBar1->SetPanelText(2, lstPosts->Text()); }

void Form1::lstNew_Click() { StatusBar1->SetPanelText(2, lstNew->Text()); }

void Form1::lstPosts_DblClick() {
  if (lstPosts->ListIndex() < 0)
    return;
  intAutoWatch = 4;
  WebBrowser1->Navigate(lstPosts->Text());
}

void Form1::lstNew_DblClick() {
  if (lstNew->ListIndex() < 0)
    return;
  intAutoWatch = 4;
  WebBrowser1->Navigate(lstNew->Text());
}

void Form1::TabStrip1_Click() {
  const QString caption = TabStrip1->SelectedCaption();
  bool all;
  // Only these two captions switch the view, the second with its trailing space as written; any
  // other tab leaves the controls as they are.
  if (caption == QLatin1String("Show All"))
    all = true;
  else if (caption == QLatin1String("New Replies "))
    all = false;
  else
    return;
  cmdDel->SetVisible(all);
  cmdAdd->SetVisible(all);
  lstPosts->SetVisible(all);
  cmdReplies->SetVisible(!all);
  lstNew->SetVisible(!all);
}

// --- The page fetcher --------------------------------------------------------------------------

namespace {
void StartErrorBox(short number, const QString &description) {
  MsgBox(QStringLiteral("An error has occurred.\r\nError #: %1\r\nDescription: %2")
             .arg(number)
             .arg(description),
         vbOKOnly | vbExclamation, QStringLiteral("Error"));
}
} // namespace

// The index says which thread is measured (-1 for one just added); its result is stored for
// the thread with this address, wherever the list has moved it by then.
void Form1::MeasurePost(const QString &address, short) {
  strSizesAddress = address;
  StartFetch(wscSizes, address, strSizesHost, strSizesPath, SizesResponse);
}

void Form1::FetchPost(const QString &address) {
  strPostsAddress = address;
  StartFetch(wscPosts, address, strPostsHost, strPostsPath, PostsResponse);
}

void Form1::StartFetch(TcpClient *client, const QString &address, QString &host, QString &path,
                       HttpRules::ResponseCounter &response) {
  // Host and path are stored for the Connected handler, which builds the request; the counter is
  // reset so bytes from an earlier fetch are not counted.
  const HttpRules::Target target = HttpRules::SplitAddress(address);
  host = target.host;
  path = target.path;
  response.Reset();
  StatusBar1->SetPanelText(3, QString());
  // Any fetch still running on this client is closed first, so each client serves one fetch at a
  // time.
  client->Close();
  client->SetLocalPort(0);
  StatusBar1->SetPanelText(2, QStringLiteral("Connecting to the web server"));
  // If BuildRequest fails, Connect is skipped and the box shows the invalid-address number.
  short number = TcpClient::ErrInvalidAddress;
  if (!HttpRules::BuildRequest(target) || !client->Connect(host, 80, &number))
    StartErrorBox(number, TcpClient::Description(number));
}

void Form1::SendRequest(TcpClient *client, const QString &host, const QString &path) {
  if (const auto request = HttpRules::BuildRequest({host, path}))
    client->SendData(*request);
}

void Form1::ReceiveData(TcpClient *client, HttpRules::ResponseCounter &response,
                        qint64 bytesTotal) {
  StatusBar1->SetPanelText(2, QStringLiteral("Receiving response"));
  const QByteArray data = client->GetData();
  if (!response.Arrive(data, bytesTotal))
    return;
  if (const auto text = HttpRules::ProgressText(response.Bytes(), response.Length()))
    StatusBar1->SetPanelText(3, *text);
}

void Form1::ClientError(TcpClient *client, short number, const QString &description) {
  MsgBox(QStringLiteral("Error occurred.\r\nError #: %1\r\n%2").arg(number).arg(description),
         vbOKOnly | vbExclamation, QStringLiteral("Error"));
  client->Close();
}

void Form1::wscSizes_Connect() { SendRequest(wscSizes, strSizesHost, strSizesPath); }
void Form1::wscSizes_SendProgress() {
  StatusBar1->SetPanelText(2, QStringLiteral("Sending request"));
}
void Form1::wscSizes_SendComplete() {
  StatusBar1->SetPanelText(2, QStringLiteral("Request completed"));
}
void Form1::wscSizes_DataArrival(qint64 bytesTotal) {
  ReceiveData(wscSizes, SizesResponse, bytesTotal);
}

void Form1::wscSizes_Close() {
  // The thread is looked up by address at close time, so a thread moved by a deletion still gets
  // its size and a removed thread gets none.
  const short index = WatchedIndex(strSizesAddress);
  if (index >= 0) {
    PairSizes();
    lstSizes->SetList(index, QString::number(SizesResponse.Bytes()));
  }
  StatusBar1->SetPanelText(2, QStringLiteral("Response completed"));
  wscSizes->Close();
}

void Form1::wscSizes_Error(short number, const QString &description) {
  ClientError(wscSizes, number, description);
}

void Form1::wscPosts_Connect() { SendRequest(wscPosts, strPostsHost, strPostsPath); }
void Form1::wscPosts_SendProgress() {
  StatusBar1->SetPanelText(2, QStringLiteral("Sending request"));
}
void Form1::wscPosts_SendComplete() {
  StatusBar1->SetPanelText(2, QStringLiteral("Request completed"));
}
void Form1::wscPosts_DataArrival(qint64 bytesTotal) {
  ReceiveData(wscPosts, PostsResponse, bytesTotal);
}

void Form1::wscPosts_Error(short number, const QString &description) {
  ClientError(wscPosts, number, description);
}

// --- The check run -----------------------------------------------------------------------------

void Form1::cmdReplies_Click() {
  // A check run starts at the first thread with an empty report list and a count of zero.
  lstNew->Clear();
  intCheckIndex = 0;
  intNewCount = 0;
  CheckNextPost();
}

void Form1::CheckNextPost() {
  StatusBar1->SetPanelText(1, QStringLiteral("checking post %1").arg(intCheckIndex + 1));
  // The run ends once the index passes the last thread; with an empty list it ends at once with 0
  // found.
  if (intCheckIndex > lstPosts->ListCount() - 1) {
    StatusBar1->SetPanelText(1, QStringLiteral("finished - %1 new replies found").arg(intNewCount));
    return;
  }
  FetchPost(lstPosts->List(intCheckIndex));
}

// Judges the thread that was fetched, wherever the list has moved it meanwhile. A thread without
// a stored size is not reported: what was fetched becomes its first stored size.
void Form1::wscPosts_Close() {
  short index = intCheckIndex;
  // The entry at the run index is tried first; if it no longer holds the fetched address, the
  // address is searched for.
  if (lstPosts->List(index) != strPostsAddress)
    index = WatchedIndex(strPostsAddress);
  if (index >= 0) {
    PairSizes();
    const qint64 fetched = PostsResponse.Bytes();
    // An entry that StoredSize cannot read counts as having no stored size.
    if (const auto stored = HttpRules::StoredSize(lstSizes->List(index))) {
      // Growth must exceed 500 bytes: with a stored size of 10000, a fetch of 10501 is reported
      // and 10500 is not, and a smaller page never is.
      if (double(fetched) - double(*stored) > 500) {
        lstNew->AddItem(strPostsAddress);
        ++intNewCount;
      }
    } else {
      // Only a thread without a stored size gets one here; a reported thread keeps its old size,
      // so it is reported again on later runs until it is measured again.
      lstSizes->SetList(index, QString::number(fetched));
    }
    // Continuing from the thread's current place, not the old index, keeps threads that moved from
    // being skipped or checked twice.
    intCheckIndex = short(index + 1);
  }
  // A thread removed while it downloaded is dropped; the ones after it have moved up to its place.
  wscPosts->Close();
  // Each close starts the next fetch, so the run works through the list one thread at a time.
  CheckNextPost();
}
