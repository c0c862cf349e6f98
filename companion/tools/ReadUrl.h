#pragma once
// The download tool ("readurl <address> <target>"): one file fetched for the modeller, without a
// window. Only https is fetched (http only from a loopback host), the target must lie inside the
// program folder, and the body replaces the target only after a whole 2xx response; a failure
// leaves no new file and an existing target as it was. The case of both is kept.
#include <QString>

namespace qb::tools {

enum class DownloadResult { Done, NoArgument, AddressRefused, TargetRefused, Failed };

// The keyword's work on its argument; gives up after `limitMs` (8 s, inside the modeller's wait).
DownloadResult ReadURLMain(const QString& arg, int limitMs = 8000);

} // namespace qb::tools
