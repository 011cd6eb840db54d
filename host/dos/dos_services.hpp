// The DOS services (INT 21h) that the tool and its test programs call, one small wrapper each.
// A call that can fail gives back AX and the carry flag: with carry set, AX is the DOS error
// code (extended_error() tells more). All pointers are near: DS = ES = the program's segment.
#pragma once

#include <stdint.h>

#include "host/common/dos_limits.hpp"
#include "host/dos/far_memory.hpp"

namespace dos {

// AX and the carry flag after a call: the result when !failed, the error code when failed.
// site: the offset of the call's INT 21h instruction in the program's segment, for the file
// calls (open, create, read, write, seek, close), which a report may name; else 0.
struct Result {
  uint16_t value = 0;
  bool failed = false;
  uint16_t site = 0;
};

struct Version {
  uint8_t major = 0;  // 0 under DOS 1.x, which does not know the call
  uint8_t minor = 0;
};

// Device information word (AX=4400h).
inline constexpr uint16_t kDeviceIsCharacter =
    0x0080;  // else a file; the bits below are a device's
inline constexpr uint16_t kDeviceConsoleInput = 0x0001;
inline constexpr uint16_t kDeviceConsoleOutput = 0x0002;
// Binary (raw) mode: DOS hands a device's bytes through as they are, with no check for ^C.
inline constexpr uint16_t kDeviceRaw = 0x0020;

// Open modes (AH=3Dh): an access mode or'ed with a sharing mode.
inline constexpr uint8_t kAccessRead = 0x00;
inline constexpr uint8_t kAccessWrite = 0x01;
inline constexpr uint8_t kShareCompatibility = 0x00;

// Seek origins (AH=42h).
inline constexpr uint8_t kSeekStart = 0;
inline constexpr uint8_t kSeekCurrent = 1;
inline constexpr uint8_t kSeekEnd = 2;

struct SeekResult {
  uint32_t position = 0;  // DX:AX
  uint16_t error = 0;
  bool failed = false;
  uint16_t site = 0;  // as in Result
};

// Extended error information (AH=59h).
struct ExtendedError {
  uint16_t code = 0;        // AX
  uint8_t error_class = 0;  // BH
  uint8_t action = 0;       // BL
  uint8_t locus = 0;        // CH
};

Version version();                           // AX=3000h
Result device_information(uint16_t handle);  // AX=4400h: DX
// AX=4401h, DX: a character device's information word (bits 0 to 7; DOS wants DH = 0).
Result set_device_information(uint16_t handle, uint8_t information);
bool break_checking();                                   // AX=3300h: DL
void set_break_checking(bool on);                        // AX=3301h, DL
FarPtr interrupt_vector(uint8_t number);                 // AH=35h: ES:BX
void set_interrupt_vector(uint8_t number, FarPtr to);    // AH=25h, DS:DX
Result open(const char* name, uint8_t mode);             // AH=3Dh: the handle
Result create(const char* name, uint16_t attributes);    // AH=3Ch: the handle, the file cut to 0
Result read(uint16_t handle, void* buffer, uint16_t n);  // AH=3Fh: bytes read
Result write(uint16_t handle, const void* buffer, uint16_t n);  // AH=40h: bytes written; n = 0 cuts
SeekResult seek(uint16_t handle, int32_t offset, uint8_t origin);  // AH=42h
Result close(uint16_t handle);                                     // AH=3Eh
uint8_t current_drive();                                           // AH=19h: 0 is A:
// AH=47h: the current directory of a drive (0 the current one, 1 A:) without drive or leading
// backslash, ended by NUL, into a buffer of host::kDosMaxCurrentDirectory bytes.
Result current_directory(uint8_t drive, char (&directory)[host::kDosMaxCurrentDirectory]);
ExtendedError extended_error();             // AH=59h, BX=0 (DOS 3.0 or later)
void disk_reset();                          // AH=0Dh
uint8_t flush_and_read_key();               // AX=0C07h: flush, then read without echo
uint8_t read_key_no_echo();                 // AH=07h: the next byte of a key, without echo
void write_text(const char* text);          // AH=09h: text ended by '$' to standard output
[[noreturn]] void terminate(uint8_t code);  // AH=4Ch
[[noreturn]] void terminate_old();          // INT 20h (CS = the PSP's segment), for DOS 1.x

// The command tail in the PSP from offset 81h: at most 127 bytes, ended by CR.
const char* command_tail();

}  // namespace dos
