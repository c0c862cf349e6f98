// Reads the project's sources and holds them to two house rules, each against a committed
// allow-list of today's exceptions that may only shrink:
//
//   layers   a folder includes only folders below it (or itself); the order is the one in Rank().
//            The force field is an engine: it also includes nothing of the dialogue, the display
//            or what lies above it (see Barred()), though those lie below it by rank.
//   globals  no mutable variable lives at namespace scope, as a static member or as a
//            function-local static, outside platform/ and the program-state object.
//   symbols  the writable data symbols the library's objects define outside platform/ stay at
//            or below a committed ceiling (see SymbolFindings for what counts).
//
// Symbols in the built objects cannot answer this (moc's meta objects, constant inline texts and
// function-local statics look alike there), so the sources are read: comments and literals are
// blanked, then statements are followed through namespace, class and function braces.
//
//   source_check layers  <source root> <allow-list>
//   source_check globals <source root> <allow-list>
//   ... --write           rewrites the allow-list from what is found (for shrinking it)
//   source_check symbols <source root> <ceiling file> <nm> <object folder>...
//
// Exit 0 when the findings equal the allow-list; otherwise it prints the new findings (which must
// be mended) and the stale entries (which must be struck from the list) and exits 1.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kScanned = {
    "platform", "model", "core", "dialogue", "analysis", "display", "energy", "construct",
    "environment", "ui", "app", "apps", "companion/convert", "companion/tools"};

// Lower numbers lie deeper. Folders of one rank do not include each other: where they must call
// each other they go through the hooks table that app fills.
int Rank(const std::string& folder)
{
    static const std::map<std::string, int> ranks = {
        {"platform", 0},   {"model", 1},     {"core", 1},      {"dialogue", 2},
        {"analysis", 3},   {"display", 4},   {"energy", 5},    {"construct", 5},
        {"companion/convert", 5}, {"environment", 6}, {"ui", 7}, {"companion/tools", 7},
        {"app", 8},        {"apps", 9}};
    const auto it = ranks.find(folder);
    return it == ranks.end() ? -1 : it->second;
}

// Folders that a folder may not include although they lie below it. The force field computes
// and minimises; what it must tell or ask goes through its run observer, so it runs the same
// headless, in a benchmark or on worker threads.
bool Barred(const std::string& from, const std::string& to)
{
    static const std::map<std::string, std::set<std::string>> barred = {
        {"energy", {"dialogue", "display", "ui", "app", "apps", "environment"}}};
    const auto it = barred.find(from);
    return it != barred.end() && it->second.count(to) > 0;
}

std::string FolderOf(const std::string& relPath)
{
    for (const std::string& f : {std::string("companion/convert"), std::string("companion/tools")})
        if (relPath.rfind(f + "/", 0) == 0) return f;
    const auto slash = relPath.find('/');
    return slash == std::string::npos ? std::string() : relPath.substr(0, slash);
}

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> SourceFiles(const fs::path& root)
{
    std::vector<std::string> out;
    for (const std::string& dir : kScanned) {
        const fs::path d = root / dir;
        if (!fs::is_directory(d)) continue;
        for (const auto& e : fs::recursive_directory_iterator(d)) {
            if (!e.is_regular_file()) continue;
            const std::string ext = e.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            out.push_back(fs::relative(e.path(), root).generic_string());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Comments, string and character literals become blanks; line breaks stay, so nothing shifts.
std::string Blank(const std::string& s)
{
    std::string o = s;
    enum { Code, Line, Block, Str, Chr, Raw } st = Code;
    std::string rawEnd;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const char n = i + 1 < s.size() ? s[i + 1] : '\0';
        switch (st) {
        case Code:
            if (c == '/' && n == '/') { st = Line; o[i] = ' '; }
            else if (c == '/' && n == '*') { st = Block; o[i] = ' '; o[i + 1] = ' '; ++i; }
            else if (c == 'R' && n == '"' && (i == 0 || !std::isalnum((unsigned char)s[i - 1]))) {
                const auto open = s.find('(', i + 2);
                rawEnd = ")" + s.substr(i + 2, open - i - 2) + "\"";
                st = Raw;
                i = open;
            } else if (c == '"') st = Str;
            else if (c == '\'' && !(i > 0 && std::isxdigit((unsigned char)s[i - 1]))) st = Chr;
            break;
        case Line:
            if (c == '\n') st = Code; else o[i] = ' ';
            break;
        case Block:
            if (c == '*' && n == '/') { o[i] = ' '; o[i + 1] = ' '; ++i; st = Code; }
            else if (c != '\n') o[i] = ' ';
            break;
        case Str:
        case Chr:
            if (c == '\\') { o[i] = ' '; if (n != '\n') o[i + 1] = ' '; ++i; }
            else if ((st == Str && c == '"') || (st == Chr && c == '\'')) st = Code;
            else if (c != '\n') o[i] = ' ';
            break;
        case Raw:
            if (s.compare(i, rawEnd.size(), rawEnd) == 0) { i += rawEnd.size() - 1; st = Code; }
            else if (c != '\n') o[i] = ' ';
            break;
        }
    }
    return o;
}

// Preprocessor lines (with their continuations) are not statements.
std::string DropPreprocessor(const std::string& s)
{
    std::string o = s;
    bool inDirective = false, lineStart = true;
    for (std::size_t i = 0; i < o.size(); ++i) {
        const char c = o[i];
        if (lineStart && !std::isspace((unsigned char)c)) {
            inDirective = inDirective || c == '#';
            lineStart = false;
        }
        if (c == '\n') {
            const bool cont = i > 0 && o[i - 1] == '\\';
            if (!cont) inDirective = false;
            lineStart = true;
            continue;
        }
        if (inDirective) o[i] = ' ';
    }
    return o;
}

// ---------------------------------------------------------------------------------------------
// layers
// ---------------------------------------------------------------------------------------------
std::set<std::string> LayerFindings(const fs::path& root)
{
    std::set<std::string> found;
    const std::regex inc(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const std::string& rel : SourceFiles(root)) {
        const std::string from = FolderOf(rel);
        std::istringstream lines(ReadFile(root / rel));
        std::string line;
        while (std::getline(lines, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, inc)) continue;
            const std::string target = m[1];
            const std::string to = FolderOf(target);
            if (to.empty() || to == from || Rank(to) < 0) continue;
            if (Rank(to) < Rank(from) && !Barred(from, to)) continue;
            found.insert(rel + " -> " + target);
        }
    }
    return found;
}

// ---------------------------------------------------------------------------------------------
// globals
// ---------------------------------------------------------------------------------------------
// Patterns are built once: building a std::regex cost far more than matching it, and the checks
// built one per statement and per brace.
bool HasWord(const std::string& s, const std::string& w)
{
    static std::map<std::string, std::regex> built;
    auto it = built.find(w);
    if (it == built.end()) it = built.emplace(w, std::regex("\\b" + w + "\\b")).first;
    return std::regex_search(s, it->second);
}

std::string Trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string Squeeze(const std::string& s)
{
    std::string o;
    bool space = false;
    for (char c : s) {
        if (std::isspace((unsigned char)c)) { space = true; continue; }
        if (space && !o.empty()) o += ' ';
        space = false;
        o += c;
    }
    return o;
}

// Position of the first "=" that is an initialiser (not ==, <=, >=, != or operator=).
std::size_t InitEq(const std::string& s)
{
    int angle = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '<') ++angle;
        if (c == '>' && angle > 0) --angle;
        if (c != '=') continue;
        const char p = i ? s[i - 1] : ' ', n = i + 1 < s.size() ? s[i + 1] : ' ';
        if (n == '=' || p == '=' || p == '!' || p == '<' || p == '>') { if (n == '=') ++i; continue; }
        static const std::regex operatorTail(R"(operator\s*$)");
        if (std::regex_search(s.substr(0, i), operatorTail)) continue;
        if (angle > 0) continue;   // a default template argument
        return i;
    }
    return std::string::npos;
}

// The declared names of a variable statement, or none when it declares no variable.
std::vector<std::string> DeclaredNames(const std::string& stmtIn, bool wantStatic)
{
    std::string stmt = Squeeze(stmtIn);
    // Attributes and a leading template head say nothing about mutability.
    static const std::regex attribute(R"(\[\[[^\]]*\]\])");
    stmt = std::regex_replace(stmt, attribute, " ");
    stmt = Trim(stmt);
    if (stmt.empty()) return {};
    static const std::regex skipHead(
        R"(^(using|typedef|namespace|friend|template|class|struct|union|enum|static_assert|return|public|private|protected|Q_[A-Z_]+|QT_[A-Z_]+|signals|slots|emit|goto|break|continue|throw|delete|case|default|else|do)\b)");
    if (std::regex_search(stmt, skipHead)) return {};
    static const std::regex staticHead(R"(^(inline\s+|thread_local\s+)*static\b)");
    if (wantStatic && !std::regex_search(stmt, staticHead))
        return {};
    const std::size_t eq = InitEq(stmt);
    const std::string decl = stmt.substr(0, eq);
    // A call or function declaration: a parenthesis before any initialiser.
    if (decl.find('(') != std::string::npos) return {};
    if (HasWord(decl, "const") || HasWord(decl, "constexpr")) return {};
    // A reference names state that lives elsewhere; it holds none itself.
    static const std::regex referenceName(R"([^&]&\s*[A-Za-z_][A-Za-z_0-9]*\s*$)");
    if (std::regex_search(decl, referenceName)) return {};
    // The first piece must hold a type before its name.
    static const std::regex typeThenName(R"([A-Za-z_0-9>*&:]\s+[*&]*\s*[A-Za-z_][A-Za-z_0-9]*)");
    if (!std::regex_search(decl, typeThenName)) return {};
    // Each declarator of "T a = 1, b{2}, c[3];" names one variable.
    std::vector<std::string> names;
    int depth = 0;
    std::string piece;
    auto take = [&](const std::string& p) {
        std::string q = p.substr(0, InitEq(p));
        static const std::regex boundsOrInit(R"(\[[^\]]*\]|\{.*\})");
        q = std::regex_replace(q, boundsOrInit, "");
        std::smatch m;
        static const std::regex lastName(R"(([A-Za-z_][A-Za-z_0-9]*)\s*$)");
        if (std::regex_search(q, m, lastName)) names.push_back(m[1]);
    };
    for (char c : stmt) {
        if (c == '<' || c == '(' || c == '[' || c == '{') ++depth;
        if (c == '>' || c == ')' || c == ']' || c == '}') --depth;
        if (c == ',' && depth == 0) { take(piece); piece.clear(); continue; }
        piece += c;
    }
    take(piece);
    return names;
}

struct Frame {
    enum Kind { Namespace, Class, Body, Init } kind;
};

std::set<std::string> GlobalFindings(const fs::path& root)
{
    std::set<std::string> found;
    for (const std::string& rel : SourceFiles(root)) {
        // platform/ is the runtime's own state; ProgramState.cpp holds the one program-state object.
        if (FolderOf(rel) == "platform" || rel == "model/ProgramState.cpp") continue;
        const std::string src = DropPreprocessor(Blank(ReadFile(root / rel)));
        std::vector<Frame::Kind> stack;
        std::string stmt;          // text of the statement being read in the innermost scope
        std::vector<std::string> saved;   // statements interrupted by an initialiser brace
        bool swallowToSemi = false;       // after a class body: declarators up to ";"
        auto scope = [&]() { return stack.empty() ? Frame::Namespace : stack.back(); };
        auto atNamespace = [&]() {
            for (Frame::Kind k : stack) if (k != Frame::Namespace) return false;
            return true;
        };
        auto report = [&](const std::string& s, bool wantStatic) {
            for (const std::string& n : DeclaredNames(s, wantStatic)) found.insert(rel + ": " + n);
        };
        for (std::size_t i = 0; i < src.size(); ++i) {
            const char c = src[i];
            if (c == '{') {
                const std::string t = Squeeze(stmt);
                Frame::Kind k;
                static const std::regex namespaceHead(R"((^|\s)namespace(\s+[A-Za-z_0-9:]+)?\s*$)");
                static const std::regex externHead(R"(^extern\s*$)");
                static const std::regex classHead(R"((^|\s)(class|struct|union|enum)\b)");
                static const std::regex namedInit(R"([A-Za-z_0-9>]\s+[A-Za-z_][A-Za-z_0-9]*\s*$)");
                static const std::regex blockWord(R"(^(else|do|try)$)");
                if (scope() == Frame::Init) k = Frame::Init;
                else if (std::regex_search(t, namespaceHead) || std::regex_search(t, externHead))
                    k = Frame::Namespace;
                else if (std::regex_search(t, classHead) && InitEq(t) == std::string::npos)
                    k = Frame::Class;
                else if (InitEq(t) != std::string::npos && t.find('(') > InitEq(t)) k = Frame::Init;
                else if (t.find('(') == std::string::npos && std::regex_search(t, namedInit) &&
                         !std::regex_search(t, blockWord))
                    k = Frame::Init;   // T name{...}
                else k = Frame::Body;
                stack.push_back(k);
                if (k == Frame::Init) { saved.push_back(stmt); stmt.clear(); }
                else stmt.clear();
                continue;
            }
            if (c == '}') {
                if (stack.empty()) continue;
                const Frame::Kind k = stack.back();
                stack.pop_back();
                if (k == Frame::Init) {
                    stmt = saved.back() + "{}";
                    saved.pop_back();
                } else {
                    stmt.clear();
                    swallowToSemi = (k == Frame::Class);
                }
                continue;
            }
            if (c == ';') {
                if (scope() == Frame::Init) { stmt += c; continue; }
                if (swallowToSemi) { swallowToSemi = false; stmt.clear(); continue; }
                if (atNamespace()) report(stmt, false);
                else if (scope() == Frame::Class || scope() == Frame::Body) report(stmt, true);
                stmt.clear();
                continue;
            }
            if (scope() == Frame::Body || scope() == Frame::Class) {
                // Labels and access specifiers end at ":" without being statements.
                if (c == ':' && !(i + 1 < src.size() && src[i + 1] == ':') && !(i && src[i - 1] == ':')) {
                    const std::string t = Trim(stmt);
                    static const std::regex labelWord(R"((public|private|protected|signals|slots|public slots|private slots|protected slots|case .*|default|[A-Za-z_][A-Za-z_0-9]*))");
                    if (std::regex_match(t, labelWord))
                    { stmt.clear(); continue; }
                }
            }
            if (c == ')' && (scope() == Frame::Body)) {
                // "for (...)", "if (...)" and the like head a statement of their own.
                stmt += c;
                const std::string t = Trim(stmt);
                static const std::regex controlHead(R"(^(if|for|while|switch|catch)\b)");
                if (std::regex_search(t, controlHead)) {
                    int depth = 0;
                    bool closed = false;
                    for (char d : t) {
                        if (d == '(') ++depth;
                        if (d == ')' && --depth == 0) closed = true;
                    }
                    if (closed && depth == 0) stmt.clear();
                }
                continue;
            }
            stmt += c;
        }
    }
    return found;
}

// ---------------------------------------------------------------------------------------------
// symbols
// ---------------------------------------------------------------------------------------------
// The sources cannot tell a text built at start-up from a table written while the program runs;
// the objects can tell what is writable. Counted: every data symbol that nm lists as a strong
// definition (b, B, d, D) in a writable section (.data, .bss, .tdata, .tbss and their per-symbol
// forms; not .data.rel.ro, which is read-only once loaded): namespace-scope variables, static
// members, function-local statics and the guard variables of those initialised at run time, and
// file-local references bound at start-up. Not counted, but listed: weak definitions (V, u),
// which are the inline variables of headers (the aliases into the state structs, the inline
// constant texts) and the statics of templates (the program state's per-type slot pointers, Qt's
// meta-type records); they are one object however many sources include them. Nor counted: the
// program-state object's own statics (ProgramState::Instance, Get and Wiring), which hold the
// state structs. Qt's static meta objects are const and lie in .data.rel.ro, so they are not data
// of this count at all.
std::set<std::string> ReadList(const fs::path& p);

struct DataSymbol {
    std::string source;   // relative to the source root, or the generated source's name
    std::string type;
    std::string name;
};

bool WritableSection(const std::string& section)
{
    if (section.rfind(".data.rel.ro", 0) == 0 || section.find("DW.ref") != std::string::npos)
        return false;
    for (const std::string& base : {".data", ".bss", ".tdata", ".tbss"})
        if (section == base || section.rfind(base + ".", 0) == 0) return true;
    return false;
}

std::vector<std::string> Split(const std::string& s, char sep)
{
    std::vector<std::string> out;
    std::string piece;
    std::istringstream in(s);
    while (std::getline(in, piece, sep)) out.push_back(piece);
    return out;
}

// The sources an object was compiled from: one, or a batch of the unity build.
std::vector<std::string> SourcesOf(const fs::path& object, const fs::path& objectDir, const fs::path& root)
{
    std::string rel = fs::relative(object, objectDir).generic_string();
    if (rel.size() > 2 && rel.compare(rel.size() - 2, 2, ".o") == 0) rel.resize(rel.size() - 2);
    if (rel.rfind("Unity/", 0) != 0) return {rel};
    std::vector<std::string> out;
    std::istringstream lines(ReadFile(objectDir / rel));
    std::string line;
    static const std::regex inc(R"re(^\s*#\s*include\s*"([^"]+)")re");
    while (std::getline(lines, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, inc)) continue;
        const fs::path p = m[1].str();
        out.push_back(fs::relative(p, root).generic_string());
    }
    return out;
}

bool InPlatform(const std::string& source) { return source.rfind("platform/", 0) == 0; }

// Which source of a batch defined a symbol: the one that names most of the words of its name.
// The platform's code lives in namespace plat, which settles a batch that holds both.
std::string SourceOfSymbol(const std::vector<std::string>& sources, const std::string& name,
                           const fs::path& root)
{
    if (sources.size() == 1) return sources.front();
    const bool platform = name.rfind("plat::", 0) == 0;
    std::set<std::string> words;
    static const std::regex word(R"([A-Za-z_][A-Za-z_0-9]*)");
    static const std::set<std::string> common = {"qb", "plat", "anonymous", "namespace", "guard",
                                                 "variable", "for", "const", "int", "double",
                                                 "bool", "char", "QString", "unsigned", "long"};
    for (auto it = std::sregex_iterator(name.begin(), name.end(), word); it != std::sregex_iterator(); ++it)
        if (!common.count(it->str())) words.insert(it->str());
    std::string best;
    int bestScore = -1;
    for (const std::string& s : sources) {
        if (InPlatform(s) != platform) continue;
        const std::string text = ReadFile(root / s);
        int score = 0;
        for (const std::string& w : words) score += HasWord(text, w) ? 1 : 0;
        if (score > bestScore) { bestScore = score; best = s; }
    }
    return best.empty() ? sources.front() : best;
}

// Runs a program from its argument list (no shell reads it, so no path needs quoting) and reads
// all it writes to standard output; true when it ran and ended with status 0.
bool RunAndRead(const std::vector<std::string>& args, std::string& out)
{
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (started != 0) { close(fds[0]); return false; }
    char buf[65536];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<DataSymbol> SymbolFindings(const fs::path& root, const std::string& nm,
                                       const std::vector<fs::path>& objectDirs)
{
    std::vector<DataSymbol> out;
    for (const fs::path& dir : objectDirs) {
        std::vector<fs::path> objects;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file() && e.path().extension() == ".o") objects.push_back(e.path());
        std::sort(objects.begin(), objects.end());
        if (objects.empty()) continue;
        // One run of nm for the folder: starting it once an object cost more than its reading.
        std::vector<std::string> args = {nm, "-C", "--defined-only", "-f", "sysv"};
        for (const fs::path& object : objects) args.push_back(object.string());
        std::string text;
        if (!RunAndRead(args, text)) { std::cerr << "failed: " << nm << " over " << dir << "\n"; std::exit(2); }
        std::istringstream lines(text);
        std::string line;
        std::vector<std::string> sources;
        const std::string header = "Symbols from ";
        while (std::getline(lines, line)) {
            if (line.rfind(header, 0) == 0 && line.size() > header.size() + 1) {
                sources = SourcesOf(line.substr(header.size(), line.size() - header.size() - 1), dir, root);
                continue;
            }
            const std::vector<std::string> f = Split(line, '|');
            if (f.size() < 7 || sources.empty()) continue;
            // The name may itself hold "|" (operator|): the last six fields are nm's own.
            std::string name;
            for (std::size_t i = 0; i + 6 < f.size(); ++i) name += (i ? "|" : "") + f[i];
            name = Trim(name);
            const std::string type = Trim(f[f.size() - 5]);
            const std::string section = Trim(f[f.size() - 1]);
            if (type.size() != 1 || std::string("bBdDVvu").find(type) == std::string::npos) continue;
            if (!WritableSection(section)) continue;
            const std::string owner = name.rfind("guard variable for ", 0) == 0 ? name.substr(19) : name;
            // Only a counted symbol is placed in its batch (reading the batch's sources for each of
            // the many weak ones took minutes); a weak one is the platform's by its namespace.
            const bool weak = type == "V" || type == "v" || type == "u";
            const std::string source = weak ? sources.front() : SourceOfSymbol(sources, owner, root);
            if ((!weak && InPlatform(source)) || owner.rfind("plat::", 0) == 0) continue;
            // The program-state object's own slot pointers are where the state is held (the
            // globals check passes over that object too).
            if (owner.find("qb::ProgramState::") != std::string::npos) continue;
            out.push_back({source, type, name});
        }
    }
    return out;
}

int CheckSymbols(const fs::path& root, const fs::path& ceilingFile, const std::string& nm,
                 const std::vector<fs::path>& objectDirs)
{
    const std::vector<DataSymbol> all = SymbolFindings(root, nm, objectDirs);
    // A local symbol is one object per source; a global or weak one is one object however many
    // objects define it.
    std::set<std::pair<std::string, std::string>> counted;
    std::map<std::string, std::string> weak;
    for (const DataSymbol& s : all) {
        if (s.type == "b" || s.type == "d") counted.insert({s.source, s.name});
        else if (s.type == "B" || s.type == "D") counted.insert({"", s.name});
        else weak.emplace(s.name, s.source);
    }
    std::map<std::string, std::string> sourceOfGlobal;
    for (const DataSymbol& s : all)
        if (s.type == "B" || s.type == "D") sourceOfGlobal.emplace(s.name, s.source);
    std::vector<std::pair<std::string, std::string>> listed;
    for (const auto& [source, name] : counted)
        listed.push_back({source.empty() ? sourceOfGlobal[name] : source, name});
    std::sort(listed.begin(), listed.end());
    for (const auto& [source, name] : listed) std::cout << source << ": " << name << "\n";
    std::cout << weak.size() << " weak data symbols (header inline variables, template statics), not counted\n";

    long ceiling = -1;
    for (const std::string& line : ReadList(ceilingFile)) ceiling = std::stol(line);
    const long count = static_cast<long>(listed.size());
    std::cout << count << " writable data symbols outside platform/, ceiling " << ceiling << "\n";
    if (count > ceiling) {
        std::cout << "the count rose above " << ceilingFile.filename().string()
                  << ": keep the new state in its subsystem's state struct, make a constant const\n";
        return 1;
    }
    if (count < ceiling)
        std::cout << "lower the ceiling in " << ceilingFile.filename().string() << " to " << count << "\n";
    return 0;
}

// ---------------------------------------------------------------------------------------------
std::set<std::string> ReadList(const fs::path& p)
{
    std::set<std::string> out;
    std::ifstream in(p);
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        out.insert(line);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: source_check layers|globals <source root> <allow-list> [--write]\n"
                     "       source_check symbols <source root> <ceiling file> <nm> <object folder>...\n";
        return 2;
    }
    const std::string what = argv[1];
    const fs::path root = argv[2], list = argv[3];
    if (what == "symbols") {
        if (argc < 6) { std::cerr << "symbols needs nm and at least one object folder\n"; return 2; }
        return CheckSymbols(root, list, argv[4], std::vector<fs::path>(argv + 5, argv + argc));
    }
    const bool write = argc > 4 && std::string(argv[4]) == "--write";
    std::set<std::string> found;
    if (what == "layers") found = LayerFindings(root);
    else if (what == "globals") found = GlobalFindings(root);
    else { std::cerr << "unknown check " << what << "\n"; return 2; }

    if (write) {
        std::ofstream out(list);
        out << (what == "layers"
                    ? "# Includes that still run from a lower folder to a higher one. Strike a line when it is\n"
                      "# mended; never add one.\n"
                    : "# Mutable variables that still live outside the program-state object. Strike a line when\n"
                      "# its variable moves into a state struct; never add one.\n");
        for (const std::string& f : found) out << f << "\n";
        std::cout << found.size() << " entries written to " << list << "\n";
        return 0;
    }
    const std::set<std::string> allowed = ReadList(list);
    std::vector<std::string> added, stale;
    std::set_difference(found.begin(), found.end(), allowed.begin(), allowed.end(), std::back_inserter(added));
    std::set_difference(allowed.begin(), allowed.end(), found.begin(), found.end(), std::back_inserter(stale));
    for (const std::string& a : added) std::cout << "new " << what << " finding: " << a << "\n";
    for (const std::string& s : stale)
        std::cout << "mended, strike from " << list.filename().string() << ": " << s << "\n";
    std::cout << found.size() << " " << what << " findings, " << allowed.size() << " allowed\n";
    return added.empty() && stale.empty() ? 0 : 1;
}
