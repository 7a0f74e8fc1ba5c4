/*
 * Each operation appends its number and argument to one list shared by all companions, which
 * Record exposes until ClearRecord empties it.
 */
#include "platform/SkinCompanion.h"

#include "platform/Skin.h"

namespace {
QList<SkinCompanion::Call> calls;
} // namespace

void SkinCompanion::Operation2(Skin *skin) { calls.append({2, skin}); }
void SkinCompanion::Operation5() { calls.append({5, nullptr}); }
void SkinCompanion::Operation6() { calls.append({6, nullptr}); }

const QList<SkinCompanion::Call> &SkinCompanion::Record() { return calls; }
void SkinCompanion::ClearRecord() { calls.clear(); }
