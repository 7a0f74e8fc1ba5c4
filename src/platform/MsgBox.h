#pragma once
#include <QList>
#include <QString>
#include <functional>

// Message box styles and answers, as the program's design uses them.
enum MsgBoxStyle {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbYesNo = 4,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
};
enum MsgBoxResult { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

// A modal message box; the default title is the product name.
int MsgBox(const QString &prompt, int buttons = vbOKOnly, const QString &title = QString());

// While one exists, message boxes are recorded instead of shown, and answered with `answer`.
class MsgBoxRecorder {
public:
  struct Box {
    QString prompt;
    int buttons;
    QString title;
  };
  explicit MsgBoxRecorder(int answer = vbOK);
  ~MsgBoxRecorder();
  MsgBoxRecorder(const MsgBoxRecorder &) = delete;
  MsgBoxRecorder &operator=(const MsgBoxRecorder &) = delete;

  QList<Box> boxes;
  int answer;
};
