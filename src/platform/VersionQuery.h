#pragma once
#include <cstdint>

// The operating system's version as the program asks for it: an extended version record whose
// size field must name that record.
namespace VersionQuery {
constexpr uint32_t ExtendedRecordSize = 156;
constexpr uint32_t PlatformNT = 2;

struct OsVersionInfoEx {
  uint32_t dwOSVersionInfoSize = 0;
  uint32_t dwMajorVersion = 0;
  uint32_t dwMinorVersion = 0;
  uint32_t dwBuildNumber = 0;
  uint32_t dwPlatformId = 0;
};

// Fills the record and returns 1; returns 0 and leaves it alone when the query fails.
int GetVersionExA(OsVersionInfoEx &info);

// Tests: what the query answers from now on (its result and the version it reports), and back
// to the system's own answer, an NT-family 10.0.
void SetForTesting(int result, uint32_t platformId, uint32_t major, uint32_t minor);
void ResetForTesting();
} // namespace VersionQuery
