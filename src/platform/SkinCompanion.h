#pragma once
#include <QList>
#include <QPointer>

class Skin;

// The skin's companion object. Its operations do nothing beyond keeping a record of the calls
// made to it, which tests read.
class SkinCompanion {
public:
  void Operation2(Skin *skin);
  void Operation5();
  void Operation6();

  struct Call {
    int operation;
    QPointer<Skin> argument;
  };
  // Every call made to any companion since the record was last cleared.
  static const QList<Call> &Record();
  static void ClearRecord();
};
