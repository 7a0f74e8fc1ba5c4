#include "platform/SkinCompanion.h"

#include "platform/Skin.h"

namespace {
QList<SkinCompanion::Call> calls;
int created = 0;
} // namespace

SkinCompanion::SkinCompanion() { ++created; }

void SkinCompanion::Operation2(Skin *skin) { calls.append({2, skin}); }
void SkinCompanion::Operation5() { calls.append({5, nullptr}); }
void SkinCompanion::Operation6() { calls.append({6, nullptr}); }

const QList<SkinCompanion::Call> &SkinCompanion::Record() { return calls; }
int SkinCompanion::Created() { return created; }
void SkinCompanion::ClearRecord() {
  calls.clear();
  created = 0;
}
