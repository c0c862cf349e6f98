// A stand-in for the companion program in tests: it does what its script tells it, line by line,
// so that a test can play a conversion exactly (results, status files, a long run, a failure).
// The script is the file named by QELBRIX_FAKE_COMPANION_SCRIPT; fields are separated by tabs:
//   write <file> <text>   appends the text and CR LF to the file (its folders are made)
//   copy <from> <to>      copies a file, replacing the target
//   move <from> <to>      renames a file
//   await <file>          waits until the file exists (20 s at most)
//   sleep <ms>            waits that long (a program that hangs)
// The paths are host paths. The arguments it was started with are appended to "<script>.args",
// joined by blanks, and to "<script>.argv", one argument a line and a line "--" after them.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> out;
    std::stringstream ss(line);
    std::string f;
    while (std::getline(ss, f, '\t')) out.push_back(f);
    return out;
}

void Await(const std::string& file)
{
    for (int i = 0; i < 2000 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

} // namespace

int main(int argc, char** argv)
{
    // Never hold the test runner's output open while running on after the test.
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    const char* script = std::getenv("QELBRIX_FAKE_COMPANION_SCRIPT");
    if (!script) return 0;
    {
        std::ofstream args(std::string(script) + ".args", std::ios::app | std::ios::binary);
        for (int i = 1; i < argc; ++i) args << (i > 1 ? " " : "") << argv[i];
        args << "\n";
        std::ofstream argv1(std::string(script) + ".argv", std::ios::app | std::ios::binary);
        for (int i = 1; i < argc; ++i) argv1 << argv[i] << "\n";
        argv1 << "--\n";
    }
    std::ifstream in(script, std::ios::binary);
    std::string line;
    std::error_code ec;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> f = Fields(line);
        if (f.size() < 2) continue;
        if (f[0] == "write" && f.size() >= 3) {
            fs::create_directories(fs::path(f[1]).parent_path(), ec);
            std::ofstream out(f[1], std::ios::app | std::ios::binary);
            out << f[2] << "\r\n";
        } else if (f[0] == "copy" && f.size() >= 3) {
            fs::create_directories(fs::path(f[2]).parent_path(), ec);
            fs::copy_file(f[1], f[2], fs::copy_options::overwrite_existing, ec);
        } else if (f[0] == "move" && f.size() >= 3) {
            fs::rename(f[1], f[2], ec);
        } else if (f[0] == "await") {
            Await(f[1]);
        } else if (f[0] == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atol(f[1].c_str())));
        }
    }
    return 0;
}
