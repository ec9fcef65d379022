// Ferrule: sets, clears or shows the HTTP proxy through which the map
// program's robot fetches, kept in the proxy settings file "tsqproxy.ini" in
// the Windows folder. Options are taken from the command line; a numbered
// menu on the console is offered on request or when started without any.
#include <cstddef>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "host_check.h"
#include "profile_file.h"
#include "windows_folder.h"

namespace {

constexpr char kFileName[] = "tsqproxy.ini";
constexpr char kSection[] = "PROXY";
constexpr char kKey[] = "ProxyName";
constexpr char kNewFileText[] = "[PROXY]\nProxyName =\n";
constexpr char kSampleProxy[] = "http://proxy.example.com:8080";
constexpr char kBanner[] =
    "TessaryPro  - Ferrule Proxy Settings for the Cartographic Tool by Orvale Corporation\n";
constexpr char kUpdateFailed[] = "Failed to update tsqmain.ini file\n";

constexpr std::size_t kReadLimit = 127;   // characters read back by this tool
constexpr std::size_t kValueLimit = 126;  // characters the fetch layer reads
constexpr int kCreateFailed = -1;
constexpr int kCloseFailed = -1;  // what a failed close reports
constexpr int kNoFolder = 1;

// A newline, then the output flushed.
void LineEnd() { std::cout << std::endl; }

std::string ProfilePath() {
  const std::string folder = WindowsFolder();
  return folder.empty() ? std::string() : folder + "/" + kFileName;
}

// 1 when written, 0 when not.
int WriteProxyName(const std::string& value) {
  const std::string path = ProfilePath();
  return !path.empty() && WriteProfileString(path, kSection, kKey, value) ? 1 : 0;
}

std::string ReadProxyName() {
  const std::string path = ProfilePath();
  return path.empty() ? std::string() : ReadProfileString(path, kSection, kKey, kReadLimit);
}

// A value that the fetch layer can read back whole and that keeps its line
// in the file: no control characters, at most kValueLimit characters.
bool Storable(const std::string& value) {
  if (value.size() > kValueLimit) return false;
  for (const unsigned char c : value) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

void SayUpdateFailed() { std::cout << "\n" << kUpdateFailed; }

// Takes the options from left to right, up to the first malformed or unknown
// one; returns whether the menu is to be shown. Their results never reach the
// exit status: the file check that follows replaces them.
bool ProcessOptions(const std::vector<std::string>& args) {
  bool menu = args.empty();
  for (const std::string& arg : args) {
    if (arg.empty() || arg[0] != '/') continue;
    if (arg.size() < 2) break;
    const bool hasText = arg.size() > 2 && arg[2] == '=';
    const std::string text = hasText ? arg.substr(3) : std::string();
    switch (arg[1]) {
      case 'f':
      case 'F':
        menu = true;
        if (!hasText) return menu;
        break;
      case 'g':
      case 'G':
        ReadProxyName();  // read, not shown
        break;
      case 's':
      case 'S':
        if (!hasText) {
          WriteProxyName(std::string());
          return menu;
        }
        if (!Storable(text)) {
          SayUpdateFailed();
          return menu;
        }
        WriteProxyName(text);
        break;
      default:
        return menu;
    }
  }
  return menu;
}

// Makes sure the proxy settings file exists; the result is the exit status
// when no menu operation follows.
int CheckProfileFile() {
  const std::string path = ProfilePath();
  if (path.empty()) return kNoFolder;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return 0;

  std::cout << "\n" << kFileName << " doesn't exist! creating new file!\n";
  LineEnd();
  switch (ReplaceFileContents(path, kNewFileText)) {
    case ReplaceResult::kNotOpened:
      std::cout << "\nThe file " << path << " was not opened\n";
      LineEnd();
      return kCreateFailed;
    case ReplaceResult::kCloseFailed:
      std::cout << "Failed to properally create configuration file. Call customer support\n";
      LineEnd();
      return kCloseFailed;
    case ReplaceResult::kDone:
      break;
  }
  std::cout << "Successfully created configuration file.\n";
  LineEnd();
  return 0;
}

// One word from the console; nothing at the end of input.
std::optional<std::string> ReadWord() {
  std::string word;
  if (!(std::cin >> word)) return std::nullopt;
  return word;
}

// Checks the value's scheme and host and writes it; shows why not otherwise.
bool AcceptProxy(const std::string& value) {
  if (!Storable(value)) return false;
  const auto slash = value.find('/');
  if (slash == std::string::npos || value.compare(slash, 2, "//") != 0) {
    std::cout << "\nInvalid Scheme - missing //?\n";
    LineEnd();
    return false;
  }
  const auto hostStart = slash + 2;
  const std::string host = value.substr(hostStart, value.find(':', hostStart) - hostStart);
  const int error = HostLookupError(host);
  if (error == kHostNotFound) {
    std::cout << "\nHost Not Found\n";
    LineEnd();
    return false;
  }
  if (error != 0) {
    std::cout << "\nThis is not a valid address! Error " << error << " Please try again\n";
    LineEnd();
    return false;
  }
  return WriteProxyName(value) != 0;
}

// The menu's Set; nothing at the end of input.
std::optional<int> SetProxy() {
  std::cout << "Sample Proxy Name - " << kSampleProxy << "\n"
            << "Enter Proxy Name:";
  const auto value = ReadWord();
  if (!value) return std::nullopt;
  if (!AcceptProxy(*value)) {
    SayUpdateFailed();
    return 0;
  }
  std::cout << "\n" << *value << " - Successfully updated!\n";
  LineEnd();
  return 1;
}

int ClearProxy() {
  const int written = WriteProxyName(std::string());
  std::cout << "\n" << (written ? " - Successfully Deleted Proxy Name!\n" : "Unable to Delete Proxy Name!\n");
  return written;
}

int GetProxy() {
  const std::string value = ReadProxyName();
  if (value.empty()) {
    std::cout << "\nNo Value Found\n";
  } else {
    std::cout << "\n" << value << " - Successfully Extracted!\n";
  }
  return static_cast<int>(value.size());
}

void SayThanks() { std::cout << "\n" << "Thankyou for using Orvale products!\n"; }

// Runs the menu until Exit or the end of input; each operation leaves its
// result in `result`.
void RunMenu(int& result) {
  for (;;) {
    std::cout << "\n1. Set Proxy Name\n"
              << "2. Clear Proxy Name\n"
              << "3. Get Proxy Name\n"
              << "4. Exit\n\n"
              << "Enter Option :";
    const auto answer = ReadWord();
    if (!answer) break;
    const char choice = answer->front();
    if (choice == '4') break;
    if (choice == '1') {
      const auto set = SetProxy();
      if (!set) break;
      result = *set;
    } else if (choice == '2') {
      result = ClearProxy();
    } else if (choice == '3') {
      result = GetProxy();
    } else {
      std::cout << " Invalid option specified - Please Try again";
    }
  }
  SayThanks();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool menu = ProcessOptions(args);
  int result = CheckProfileFile();
  std::cout << kBanner;
  if (menu) RunMenu(result);
  return result;  // the system keeps its low 8 bits: -1 shows as 255
}
