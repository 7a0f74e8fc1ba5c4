/*
 * Answers the version query from one stored answer, which tests replace or reset; by default it
 * reports success with an NT-family 10.0.
 */
#include "platform/VersionQuery.h"

namespace VersionQuery {
namespace {
struct Answer {
  int result = 1;
  uint32_t platformId = PlatformNT, major = 10, minor = 0;
};
Answer answer;
} // namespace

int GetVersionExA(OsVersionInfoEx &info) {
  // A record of the wrong size, or a stored result of 0, leaves the record untouched and returns
  // 0.
  if (info.dwOSVersionInfoSize != ExtendedRecordSize || answer.result == 0)
    return 0;
  info.dwPlatformId = answer.platformId;
  info.dwMajorVersion = answer.major;
  info.dwMinorVersion = answer.minor;
  info.dwBuildNumber = 0;
  return answer.result;
}

void SetForTesting(int result, uint32_t platformId, uint32_t major, uint32_t minor) {
  answer = Answer{result, platformId, major, minor};
}

void ResetForTesting() { answer = Answer{}; }
} // namespace VersionQuery
