// A probe for the Windows console tests: it sets up an exact console state or launch, starts
// the tool in it, acts on the console while the tool runs, and prints what it finds. The
// steps are its arguments, done in order; the command line to start follows "--".
//
//   outmode:N        sets the console output mode of CONOUT$ to N
//   size:CxR         makes the window and the screen buffer C columns by R rows
//   out:r|w|rw       the tool's standard input is CONIN$, and its standard output CONOUT$
//                    opened for reading, writing or both (else it gets the probe's own)
//   serve:NAME:FILE  serves FILE's bytes, once, on the named pipe \\.\pipe\NAME, and closes it
//   serve-disconnect:NAME:FILE
//                    the same, but as a server that goes on to its next client: it writes,
//                    waits until the client has read everything (FlushFileBuffers),
//                    disconnects, and only then closes
//   map:FILE         maps FILE into memory, read-only, until the probe ends
//   start            starts the command line, on this console
//   await:TEXT       waits up to 20 s for TEXT in the console's window
//   keys:K,K,...     types key events: shift, ctrl, alt, caps (down and up) or one character
//   alive:MS         waits MS milliseconds; fails if the tool has ended meanwhile
//   end:MS           waits up to MS milliseconds for the tool to end; fails (and ends it) else
//   mode             prints "mode N", the console output mode of CONOUT$
//   window           prints the window's rows, without the blanks that end them, up to the
//                    last row that holds anything
//   status           prints "status N", the tool's exit status
//   manifest:PATH    prints the application manifest in PATH's resources
//
// A step that fails prints why on standard error, and the probe exits with status 1.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "probe: %s\n", why.c_str());
  std::exit(1);
}

HANDLE open_console(const wchar_t* name, DWORD access, bool inherit) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, inherit ? TRUE : FALSE};
  const HANDLE h =
      CreateFileW(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) fail("cannot open the console");
  return h;
}

HANDLE console_out() {
  static HANDLE out = open_console(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, false);
  return out;
}

std::wstring wide(const std::string& s) {
  return std::wstring(s.begin(), s.end());
}

// The window's cells, row after row.
std::string window_text() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(console_out(), &info)) fail("no screen buffer info");
  std::string text;
  const SHORT cols = static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1);
  std::wstring row(static_cast<std::size_t>(cols), L' ');
  for (SHORT y = info.srWindow.Top; y <= info.srWindow.Bottom; ++y) {
    DWORD got = 0;
    ReadConsoleOutputCharacterW(console_out(), row.data(), static_cast<DWORD>(cols),
                                COORD{info.srWindow.Left, y}, &got);
    for (DWORD i = 0; i < got; ++i) text.push_back(static_cast<char>(row[i]));
    text.push_back('\n');
  }
  return text;
}

void set_size(const std::string& arg) {
  int cols = 0;
  int rows = 0;
  if (std::sscanf(arg.c_str(), "%dx%d", &cols, &rows) != 2) fail("size wants CxR: " + arg);
  const HANDLE out = console_out();
  const COORD size{static_cast<SHORT>(cols), static_cast<SHORT>(rows)};
  const SMALL_RECT window{0, 0, static_cast<SHORT>(cols - 1), static_cast<SHORT>(rows - 1)};
  // The window must fit in the buffer at every moment: shrink it first, grow it last.
  SetConsoleWindowInfo(out, TRUE, &window);
  if (!SetConsoleScreenBufferSize(out, size)) fail("the buffer size is refused: " + arg);
  if (!SetConsoleWindowInfo(out, TRUE, &window)) fail("the window size is refused: " + arg);
}

INPUT_RECORD key_record(bool down, WORD vk, wchar_t ch, DWORD state) {
  INPUT_RECORD r{};
  r.EventType = KEY_EVENT;
  r.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
  r.Event.KeyEvent.wRepeatCount = 1;
  r.Event.KeyEvent.wVirtualKeyCode = vk;
  r.Event.KeyEvent.uChar.UnicodeChar = ch;
  r.Event.KeyEvent.dwControlKeyState = state;
  return r;
}

void type_keys(const std::string& list) {
  std::vector<INPUT_RECORD> records;
  std::size_t at = 0;
  while (at <= list.size()) {
    const std::size_t comma = list.find(',', at);
    const std::string k =
        list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    WORD vk = 0;
    DWORD state = 0;
    wchar_t ch = 0;
    if (k == "shift") {
      vk = VK_SHIFT, state = SHIFT_PRESSED;
    } else if (k == "ctrl") {
      vk = VK_CONTROL, state = LEFT_CTRL_PRESSED;
    } else if (k == "alt") {
      vk = VK_MENU, state = LEFT_ALT_PRESSED;
    } else if (k == "caps") {
      vk = VK_CAPITAL, state = CAPSLOCK_ON;
    } else if (k.size() == 1) {
      ch = static_cast<wchar_t>(k[0]);
      vk = static_cast<WORD>(k[0] >= 'a' && k[0] <= 'z' ? k[0] - 'a' + 'A' : k[0]);
    } else {
      fail("no such key: " + k);
    }
    records.push_back(key_record(true, vk, ch, state));
    records.push_back(key_record(false, vk, ch, 0));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  const HANDLE in = open_console(L"CONIN$", GENERIC_READ | GENERIC_WRITE, false);
  DWORD wrote = 0;
  if (!WriteConsoleInputW(in, records.data(), static_cast<DWORD>(records.size()), &wrote) ||
      wrote != records.size()) {
    fail("the keys cannot be typed");
  }
  CloseHandle(in);
}

// Serves the file's bytes once on a pipe instance made now, so that the tool finds it.
void serve(const std::string& arg, bool disconnect) {
  const std::size_t colon = arg.find(':');
  if (colon == std::string::npos) fail("serve wants NAME:FILE");
  const std::wstring name = L"\\\\.\\pipe\\" + wide(arg.substr(0, colon));
  const std::string file = arg.substr(colon + 1);
  const HANDLE pipe = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND,
                                       PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
  if (pipe == INVALID_HANDLE_VALUE) fail("the pipe cannot be made");
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (f == nullptr) fail("cannot read " + file);
  std::string bytes;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
  std::fclose(f);
  std::thread([pipe, bytes, disconnect] {
    if (ConnectNamedPipe(pipe, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED) {
      DWORD wrote = 0;
      WriteFile(pipe, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr);
      // The client's next read after the data then fails as "pipe not connected".
      if (disconnect) {
        FlushFileBuffers(pipe);
        DisconnectNamedPipe(pipe);
      }
    }
    // Closed alone, not disconnected: the reader still gets what is buffered, then the
    // pipe's end.
    CloseHandle(pipe);
  }).detach();
}

// Maps the file read-only and keeps the view: while it is mapped, the file cannot be cut.
void map_file(const std::string& file) {
  const HANDLE h = CreateFileW(wide(file).c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) fail("cannot open " + file);
  const HANDLE mapping = CreateFileMappingW(h, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping == nullptr) fail("cannot map " + file);
  if (MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) == nullptr) fail("no view of " + file);
  CloseHandle(h);  // the mapping and its view keep the file mapped
}

void print_manifest(const std::string& path) {
  const HMODULE exe = LoadLibraryExW(wide(path).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (exe == nullptr) fail("cannot load " + path);
  const HRSRC res = FindResourceW(exe, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  if (res == nullptr) fail("no manifest in " + path);
  const auto* text = static_cast<const char*>(LockResource(LoadResource(exe, res)));
  std::fwrite(text, 1, SizeofResource(exe, res), stdout);
  std::fputc('\n', stdout);
}

}  // namespace

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);  // lines end in LF alone, as the scripts write them
  std::vector<std::string> steps;
  std::string command;
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) steps.emplace_back(argv[i]);
  for (++i; i < argc; ++i) command += std::string(command.empty() ? "" : " ") + argv[i];
  DWORD out_access = GENERIC_READ | GENERIC_WRITE;
  bool out_given = false;
  PROCESS_INFORMATION child{};
  bool started = false;
  for (const std::string& step : steps) {
    const std::size_t colon = step.find(':');
    const std::string verb = step.substr(0, colon);
    const std::string arg = colon == std::string::npos ? "" : step.substr(colon + 1);
    if (verb == "outmode") {
      if (!SetConsoleMode(console_out(), std::strtoul(arg.c_str(), nullptr, 0))) {
        fail("the output mode is refused: " + arg);
      }
    } else if (verb == "size") {
      set_size(arg);
    } else if (verb == "out") {
      out_access = arg == "r" ? GENERIC_READ : arg == "w" ? GENERIC_WRITE : out_access;
      out_given = true;
    } else if (verb == "serve" || verb == "serve-disconnect") {
      serve(arg, verb == "serve-disconnect");
    } else if (verb == "map") {
      map_file(arg);
    } else if (verb == "start") {
      // Without an out: step the tool gets this probe's own standard handles.
      STARTUPINFOW si{};
      si.cb = sizeof si;
      if (out_given) {
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = open_console(L"CONIN$", GENERIC_READ | GENERIC_WRITE, true);
        si.hStdOutput = open_console(L"CONOUT$", out_access, true);
        si.hStdError = si.hStdOutput;
      }
      std::wstring line = wide(command);
      if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                          &child)) {
        fail("cannot start: " + command);
      }
      if (out_given) {
        CloseHandle(si.hStdInput);
        CloseHandle(si.hStdOutput);
      }
      started = true;
    } else if (verb == "await") {
      const ULONGLONG until = GetTickCount64() + 20000;
      while (window_text().find(arg) == std::string::npos) {
        if (GetTickCount64() > until) fail("no \"" + arg + "\" in the window:\n" + window_text());
        Sleep(20);
      }
    } else if (verb == "keys") {
      type_keys(arg);
    } else if (verb == "alive") {
      if (!started) fail("alive before start");
      if (WaitForSingleObject(child.hProcess, std::strtoul(arg.c_str(), nullptr, 0)) !=
          WAIT_TIMEOUT) {
        fail("the tool has ended");
      }
    } else if (verb == "end") {
      if (!started) fail("end before start");
      if (WaitForSingleObject(child.hProcess, std::strtoul(arg.c_str(), nullptr, 0)) !=
          WAIT_OBJECT_0) {
        TerminateProcess(child.hProcess, 99);
        fail("the tool is still running after " + arg + " ms:\n" + window_text());
      }
    } else if (verb == "window") {
      std::string text = window_text();
      std::string rows;
      std::size_t kept = 0;  // the length up to the end of the last row with text
      for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        std::string row = text.substr(at, end - at);
        row.erase(row.find_last_not_of(' ') + 1);
        rows += row + '\n';
        if (!row.empty()) kept = rows.size();
        at = end + 1;
      }
      std::fputs(rows.substr(0, kept).c_str(), stdout);
    } else if (verb == "mode") {
      DWORD mode = 0;
      if (!GetConsoleMode(console_out(), &mode)) fail("no output mode");
      std::printf("mode %lu\n", static_cast<unsigned long>(mode));
    } else if (verb == "status") {
      DWORD status = 0;
      if (!started || !GetExitCodeProcess(child.hProcess, &status)) fail("no exit status");
      std::printf("status %lu\n", static_cast<unsigned long>(status));
    } else if (verb == "manifest") {
      print_manifest(arg);
    } else {
      fail("no such step: " + step);
    }
    std::fflush(stdout);
  }
  return 0;
}
