// The failure numbers that the programs report: in the failure report
// "Runtime error NNN at XXXX:XXXX.", as the exit status, and in the
// explanation line. A failed file operation takes its number from what
// the operating system said (common/os_error.h).

#ifndef COMMON_FAILURE_NUMBERS_H_
#define COMMON_FAILURE_NUMBERS_H_

namespace common {

// A file operation's failures.
constexpr int FailureFileNotFound = 2;
constexpr int FailurePathNotFound = 3;
constexpr int FailureTooManyOpenFiles = 4;
constexpr int FailureAccessDenied = 5;
constexpr int FailureDiskFull = 101;
constexpr int FailureFileNotOpen = 103;
constexpr int FailureInvalidNumber = 106;

// A device fault: 150 and the device's failure code.
constexpr int FailureWriteProtected = 150;
constexpr int FailureDeviceNotReady = 152;
constexpr int FailureWriteFault = 160;
constexpr int FailureReadFault = 161;
constexpr int FailureGeneralDeviceFailure = 162;

// The highest failure number; a system error code beyond it is reported as
// it (common/os_error.h).
constexpr int HighestFailure = 255;

// What a program met while running.
constexpr int FailureDivisionByZero = 200;
constexpr int FailureRange = 201;
// call_cost: a call over midnight whose halves do not both lie in the day.
constexpr int FailureUnsplittableCall = 202;
constexpr int FailureOutOfMemory = 203;
constexpr int FailureFloatOverflow = 207;

}  // namespace common

#endif  // COMMON_FAILURE_NUMBERS_H_
