// One of each kind of data the symbol count must count or pass over; the test expects five.
#include <string>

namespace qb {

int changedAtRunTime = 0;                        // counted: a writable global
namespace {
int fileCounter = 0;                             // counted: a writable file-local
int& boundAtStart = fileCounter;                 // not counted: bound at compile time, no storage
const std::string kBuiltAtStart = "built";       // counted: a constant built at start-up is writable
constexpr int kFixed = 7;                        // not counted: no storage written
constexpr const char* kNames[] = {"a", "b"};     // not counted: read-only once loaded
}  // namespace

inline int sharedByHeaders = 0;                  // not counted: a weak definition, listed apart

const std::string& Cached()
{
    static const std::string text = kBuiltAtStart + "!";   // counted twice: the static and its guard
    return text;
}

int Use() { return ++changedAtRunTime + ++fileCounter + ++boundAtStart + kFixed + kNames[1][0] + ++sharedByHeaders; }

}  // namespace qb
