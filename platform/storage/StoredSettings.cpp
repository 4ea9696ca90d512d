#include "platform/storage/StoredSettings.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <variant>
#include <vector>

#include "platform/app/DataFolder.h"
#include "platform/app/Url.h"
#include "platform/core/BackgroundJob.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/storage/StorePlatform.h"

namespace engine {
namespace {

using Stored = std::variant<int, float, std::string>;
using Values = std::map<std::string, Stored, std::less<>>;

constexpr const char* FileName = "settings.sqlite3";
// Written into the database header (PRAGMA application_id) so that a file of ours is told
// apart from any other SQLite database: the letters "TRst".
constexpr int ApplicationId = 0x54527374;
constexpr int SchemaVersion = 1;
// The write-ahead log is folded into the file at scene switches and on close (Checkpoint),
// where no frame waits for it, and, once a commit leaves it BackgroundCheckpointPages
// long, by a background job through a connection of its own (BackgroundCheckpoints), so
// that it stays small through a long run. SQLite's own checkpoint after a commit, which
// a frame would wait for, is left as a bound (AutoCheckpointPages) for when the job
// cannot keep up, and as the only one where there are no threads (the browser). Once
// folded, the log file is cut back to a small size instead of keeping its largest.
constexpr int AutoCheckpointPages = 2048;       // 8 MiB of 4 KiB pages
constexpr int BackgroundCheckpointPages = 64;   // 256 KiB
constexpr int JournalSizeLimit = 256 * 1024;

// One program at a time uses a store: on the desktop its file layer keeps the file locked
// from the first read until the file is closed (StorePlatform::FileLayer).
// How long an Open waits for a program that has the store to let go of it: a copy of the
// game that was just quit may still be ending.
constexpr int InUseWaitMilliseconds = 500;
// Inside the program, a connection waits this long for the other one.
constexpr int BusyWaitMilliseconds = 2000;

constexpr const char* CreateSchema =
    "CREATE TABLE settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'text')),"
    " value"  // no declared type, so SQLite never converts what is stored
    ") WITHOUT ROWID";

// ---- SQLite failures

struct SqliteFailure {
    int code;
    std::string message;
};

// The file is not a store of ours (not a database, damaged, or another program's).
struct NotOurs {
    std::string reason;
};

// The file is there but must not be used (a symbolic link: following it could make the
// game create or change a file anywhere).
struct NotUsable {
    std::string reason;
};

// Another program (a second copy of the game) has the file open.
struct InUse {};

[[noreturn]] void Fail(sqlite3* db, int code) {
    throw SqliteFailure{code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

bool MeansNotADatabase(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// ---- Statements

class Statement {
public:
    Statement(sqlite3* db, const char* sql) : _db(db) {
        if (int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &_statement, nullptr); code != SQLITE_OK)
            Fail(db, code);
    }
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& BindText(int index, std::string_view text) {
        Check(sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& BindValue(int index, const Stored& value) {
        if (auto* i = std::get_if<int>(&value)) Check(sqlite3_bind_int(_statement, index, *i));
        else if (auto* f = std::get_if<float>(&value)) Check(sqlite3_bind_double(_statement, index, *f));
        else BindText(index, std::get<std::string>(value));
        return *this;
    }
    // Steps once; true while there is a row to read.
    bool Step() {
        int code = sqlite3_step(_statement);
        if (code == SQLITE_ROW) return true;
        if (code == SQLITE_DONE) return false;
        sqlite3_reset(_statement);
        Fail(_db, code);
    }
    // Runs a statement that gives no rows, and makes it ready for the next run.
    void Run() {
        Step();
        Reset();
    }
    void Reset() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    sqlite3_stmt* Raw() { return _statement; }

private:
    void Check(int code) {
        if (code != SQLITE_OK) Fail(_db, code);
    }
    sqlite3* _db;
    sqlite3_stmt* _statement = nullptr;
};

std::string ColumnText(sqlite3_stmt* statement, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

const char* TypeName(const Stored& value) {
    switch (value.index()) {
        case 0: return "int";
        case 1: return "float";
        default: return "text";
    }
}

// ---- Folding the log in away from the frame thread

// A passive checkpoint through a connection of its own, on a background job: it waits for
// no one, and no commit waits for it (a commit may only find the log not yet restarted
// and append to it). Its failures are left alone: the checkpoints at scene switches and
// on close, and SQLite's own bound, remain.
class BackgroundCheckpoints {
public:
    explicit BackgroundCheckpoints(std::string file) : _file(std::move(file)) {}
    ~BackgroundCheckpoints() {
        if (_job) _job->Cancel();
        if (_db) sqlite3_close_v2(_db);
    }
    BackgroundCheckpoints(const BackgroundCheckpoints&) = delete;
    BackgroundCheckpoints& operator=(const BackgroundCheckpoints&) = delete;

    static bool Possible() { return BackgroundJob::HasThreads() && sqlite3_threadsafe() != 0; }

    // Waits for the one under way, if any.
    void Wait() {
        if (_job) _job->Finish();
    }

    // Frame thread: starts one unless one is under way.
    void Request() {
        if (_job && !_job->Done()) return;
        _job = std::make_shared<BackgroundJob>([this] { Run(); });
        BackgroundJob::Start(_job);
    }

private:
    void Run() {
        if (!_db) {
            // A read opens the write-ahead log, which a checkpoint needs.
            if (sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, StorePlatform::FileLayer()) != SQLITE_OK ||
                sqlite3_exec(_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
                sqlite3_close_v2(_db);
                _db = nullptr;
                return;
            }
        }
        sqlite3_wal_checkpoint_v2(_db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }

    std::string _file;
    sqlite3* _db = nullptr;  // used by the job only, one job at a time
    std::shared_ptr<BackgroundJob> _job;
};

// ---- The file

// One open settings file: the connection, the statements prepared once for it, and the
// values it held when it was opened.
class SettingsFile {
public:
    enum class Mode { ReadWrite, ReadOnly };

    // Opens or creates the store at `path`. Throws NotOurs for a file that is not a store
    // of ours, NotUsable for a symbolic link, SqliteFailure when the disk does not let it be
    // opened. A read-only file is only read: its values are loaded and the file let go.
    SettingsFile(const std::filesystem::path& given, Mode mode) {
        // The folders on the way may be links (a home on another disk, or reached through
        // one on an image-based desktop); the store file and its journals never are. SQLite
        // is given the folder's real path, so that its own refusal of links meets only the
        // file's name.
        const std::filesystem::path path = RealFolder(given);
        RefuseSymbolicLinks(path);
        if (mode == Mode::ReadOnly) {
            OpenReadOnly(path);
            return;
        }
        // Made here first, owner-only, as the data folder may be readable by others;
        // SQLite gives its journal files the permissions of the database file.
        if (int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600); descriptor >= 0) ::close(descriptor);
        TakeBackJournals(path);
        Connect(path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, StorePlatform::FileLayer());
        try {
            sqlite3_busy_timeout(_db, InUseWaitMilliseconds);
            bool fresh = false;
            try {
                fresh = CheckOwnership();  // the first read, which takes the lock
            } catch (const SqliteFailure& failure) {
                if ((failure.code & 0xff) == SQLITE_BUSY) throw InUse{};
                throw;
            }
            sqlite3_busy_timeout(_db, BusyWaitMilliseconds);
            if (sqlite3_db_readonly(_db, "main") == 1) throw SqliteFailure{SQLITE_READONLY, "the file is read-only"};
            if (!fresh) CheckIntegrity();
            Prepare(fresh);
            _loaded = LoadAll();
        } catch (...) {
            Release();
            throw;
        }
    }
    ~SettingsFile() { Release(); }
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    Values TakeLoaded() { return std::move(_loaded); }

    // A passive checkpoint: folds what it can of the log into the file, waiting for no one.
    // Busy means that another checkpoint is under way (the background one): that one folds
    // the log in.
    void Checkpoint() {
        if (_checkpoints) _checkpoints->Wait();  // so that this one folds in the whole log
        int code = sqlite3_wal_checkpoint_v2(_db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (code != SQLITE_OK && (code & 0xff) != SQLITE_BUSY) Fail(_db, code);
    }

    void Put(std::string_view key, const Stored& value) {
        _put->BindText(1, key).BindText(2, TypeName(value)).BindValue(3, value).Run();
    }
    void Delete(std::string_view key) { _delete->BindText(1, key).Run(); }
    void DeleteAll() { _deleteAll->Run(); }
    // Batches are savepoints: the outermost one is the transaction, and releasing it commits.
    void BeginBatch() { _savepoint->Run(); }
    void CommitBatch() { _release->Run(); }
    void RollBackBatch() {
        _rollbackTo->Run();
        _release->Run();
    }

private:
    void Connect(const std::string& name, int flags, const char* fileLayer = nullptr) {
        if (int code = sqlite3_open_v2(name.c_str(), &_db, flags | SQLITE_OPEN_NOFOLLOW, fileLayer); code != SQLITE_OK) {
            SqliteFailure failure{code, _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code)};
            sqlite3_close_v2(_db);
            _db = nullptr;
            throw failure;
        }
        sqlite3_extended_result_codes(_db, 1);
        sqlite3_busy_timeout(_db, BusyWaitMilliseconds);
    }

    // A store the game may only read is read from a private copy of the file and its
    // write-ahead log: SQLite then folds in what a killed run committed to the log, and
    // nothing is made beside the file (a log index made by a read-only open would keep
    // the owner's permissions of the moment and stop a later run that may write). Where
    // no copy can be made, the file is read in place, and what that read made is removed.
    void OpenReadOnly(const std::filesystem::path& path) {
        std::optional<std::filesystem::path> copy;
        try {
            copy = CopyForReading(path);
        } catch (const std::exception&) {
        }
        if (copy) {
            try {
                Connect(copy->string(), SQLITE_OPEN_READWRITE);
                if (!CheckOwnership()) {
                    CheckIntegrity();
                    _loaded = LoadAll();
                }
            } catch (...) {
                Release();
                RemoveCopy(*copy);
                throw;
            }
            Release();
            RemoveCopy(*copy);
            return;
        }
        ReadInPlace(path);
    }

    // Copies the file and its log into a new owner-only folder; nullopt where either cannot
    // be copied whole.
    static std::optional<std::filesystem::path> CopyForReading(const std::filesystem::path& path) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tube-runner-store-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return std::nullopt;
        std::filesystem::path copy = std::filesystem::path(pattern) / FileName;
        if (!CopyRegularFile(path, copy, true) || !CopyRegularFile(path.string() + "-wal", copy.string() + "-wal", false)) {
            RemoveCopy(copy);
            return std::nullopt;
        }
        return copy;
    }

    // False when `from` cannot be copied; a missing file is no failure unless `needed`.
    static bool CopyRegularFile(const std::filesystem::path& from, const std::filesystem::path& to, bool needed) {
        int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (in < 0) return !needed && errno == ENOENT;
        struct stat info {};
        bool copied = false;
        if (::fstat(in, &info) == 0 && S_ISREG(info.st_mode)) {
            int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (out >= 0) {
                copied = true;
                char buffer[64 * 1024];
                for (;;) {
                    ssize_t got = ::read(in, buffer, sizeof buffer);
                    if (got < 0 && errno == EINTR) continue;
                    if (got <= 0) {
                        copied = got == 0;
                        break;
                    }
                    for (ssize_t done = 0; done < got;) {
                        ssize_t put = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
                        if (put < 0 && errno == EINTR) continue;
                        if (put <= 0) {
                            copied = false;
                            break;
                        }
                        done += put;
                    }
                    if (!copied) break;
                }
                if (::close(out) != 0) copied = false;
            }
        }
        ::close(in);
        return copied;
    }

    static void RemoveCopy(const std::filesystem::path& copy) {
        std::error_code error;
        std::filesystem::remove_all(copy.parent_path(), error);
    }

    // Without a copy: a read-only file in a read-only folder has no way to make the
    // write-ahead log's index beside it; it is then read as a file that nothing changes
    // ("immutable"), which it is for as long as the game reads it (once, here).
    void ReadInPlace(const std::filesystem::path& path) {
        std::vector<std::string> madeHere;
        for (const char* suffix : {"-wal", "-shm"}) {
            std::error_code error;
            if (!std::filesystem::exists(std::filesystem::symlink_status(path.string() + suffix, error))) madeHere.push_back(path.string() + suffix);
        }
        auto removeWhatWasMade = [&] {
            for (const std::string& name : madeHere) ::unlink(name.c_str());
        };
        for (const char* options : {"?mode=ro", "?mode=ro&immutable=1"}) {
            try {
                Connect(url::FileUrl(path) + options, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
                if (!CheckOwnership()) {
                    CheckIntegrity();
                    _loaded = LoadAll();
                }
                Release();
                removeWhatWasMade();
                return;
            } catch (const SqliteFailure& failure) {
                Release();
                int primary = failure.code & 0xff;
                if (primary != SQLITE_CANTOPEN && primary != SQLITE_READONLY) {
                    removeWhatWasMade();
                    throw;
                }
            } catch (...) {
                Release();
                removeWhatWasMade();
                throw;
            }
        }
        removeWhatWasMade();
        throw SqliteFailure{SQLITE_CANTOPEN, "the read-only file cannot be read"};
    }

    // The folder's real path, with the file's own name: the file itself may be a link,
    // which RefuseSymbolicLinks then refuses.
    static std::filesystem::path RealFolder(const std::filesystem::path& path) {
        std::error_code error;
        std::filesystem::path folder = std::filesystem::canonical(path.parent_path().empty() ? "." : path.parent_path(), error);
        return error ? path : folder / path.filename();
    }

    // A log or log index that this user owns but may not write (as an older read-only run
    // of the game left them) would make every write fail: its permissions are set back
    // to the owner's reading and writing. They hold nothing that is lost by it.
    static void TakeBackJournals(const std::filesystem::path& path) {
        for (const char* suffix : {"-wal", "-shm"}) {
            std::string name = path.string() + suffix;
            struct stat info {};
            if (::lstat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
            if ((info.st_mode & S_IWUSR) == 0 || (info.st_mode & S_IRUSR) == 0) ::chmod(name.c_str(), 0600);
        }
    }

    static void RefuseSymbolicLinks(const std::filesystem::path& path) {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            std::error_code error;
            if (std::filesystem::is_symlink(path.string() + suffix, error))
                throw NotUsable{fmt::format("\"{0}{1}\" is a symbolic link, which the game does not follow", path.filename().string(), suffix)};
        }
    }

    // A file cut short or damaged inside can still pass the ownership check; its values
    // would be partly gone and new writes would go into a broken file.
    void CheckIntegrity() {
        try {
            std::string result = QueryText("PRAGMA quick_check(1)");
            if (result != "ok") throw NotOurs{"it is damaged (" + result + ")"};
        } catch (const SqliteFailure& failure) {
            if (MeansNotADatabase(failure.code)) throw NotOurs{"it is damaged (" + failure.message + ")"};
            throw;
        }
    }

    // Tells a store of ours (true when it is new and still empty) from anything else.
    bool CheckOwnership() {
        try {
            int id = QueryInt("PRAGMA application_id");
            int version = QueryInt("PRAGMA user_version");
            int objects = QueryInt("SELECT count(*) FROM sqlite_master");
            if (id == 0 && objects == 0) return true;
            if (id != ApplicationId) throw NotOurs{"it is a database of another program"};
            if (version != SchemaVersion) throw NotOurs{"its format version " + std::to_string(version) + " is not known"};
            if (QueryText("SELECT group_concat(name, ',') FROM pragma_table_info('settings')") != "key,type,value")
                throw NotOurs{"it has no settings table of the known form"};
            return false;
        } catch (const SqliteFailure& failure) {
            if (MeansNotADatabase(failure.code)) throw NotOurs{"it is not a database"};
            throw;
        }
    }

    void Prepare(bool fresh) {
        // Nothing is changed before the file is known to be ours: the ownership check only reads.
        std::string mode = QueryText("PRAGMA journal_mode=WAL");
        if (mode != "wal") Log::Warning("Stored settings: \"{0}\" cannot use a write-ahead log (journal mode {1})", sqlite3_db_filename(_db, "main"), mode);
        // In WAL mode a commit is in the operating system's hands once written: a killed
        // process loses nothing, and a power cut can at worst lose the last commits, never
        // damage the file. A sync per set would stall frames (the coins are stored per pickup).
        Execute("PRAGMA synchronous=NORMAL");
        Execute("PRAGMA wal_autocheckpoint=" + std::to_string(AutoCheckpointPages));
        Execute("PRAGMA journal_size_limit=" + std::to_string(JournalSizeLimit));
        if (fresh) {
            Execute("BEGIN");
            Execute("PRAGMA application_id=" + std::to_string(ApplicationId));
            Execute("PRAGMA user_version=" + std::to_string(SchemaVersion));
            Execute(CreateSchema);
            Execute("COMMIT");
        }
        _put = std::make_unique<Statement>(
            _db, "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
        _delete = std::make_unique<Statement>(_db, "DELETE FROM settings WHERE key = ?1");
        _deleteAll = std::make_unique<Statement>(_db, "DELETE FROM settings");
        _savepoint = std::make_unique<Statement>(_db, "SAVEPOINT batch");
        _release = std::make_unique<Statement>(_db, "RELEASE batch");
        _rollbackTo = std::make_unique<Statement>(_db, "ROLLBACK TO batch");
        if (BackgroundCheckpoints::Possible()) {
            _checkpoints = std::make_unique<BackgroundCheckpoints>(sqlite3_db_filename(_db, "main"));
            sqlite3_wal_hook(_db, &SettingsFile::AfterCommit, this);  // in place of SQLite's own checkpoints
        }
    }

    // After each commit, with the log's length in pages.
    static int AfterCommit(void* self, sqlite3* db, const char* schema, int pages) {
        auto& file = *static_cast<SettingsFile*>(self);
        if (pages >= AutoCheckpointPages) sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        else if (pages >= BackgroundCheckpointPages) file._checkpoints->Request();
        return SQLITE_OK;
    }

    Values LoadAll() {
        Values values;
        try {
            Statement select(_db, "SELECT key, type, value FROM settings");
            sqlite3_stmt* row = select.Raw();
            while (select.Step()) {
                std::string key = ColumnText(row, 0);
                std::string type = ColumnText(row, 1);
                if (auto value = ReadValue(row, type)) values.insert_or_assign(std::move(key), std::move(*value));
                else Log::Warning("Stored settings: the key \"{0}\" holds no valid {1} and is left out", key, type);
            }
        } catch (const SqliteFailure& failure) {
            if (MeansNotADatabase(failure.code)) throw NotOurs{"it is damaged (" + failure.message + ")"};
            throw;
        }
        return values;
    }

    static std::optional<Stored> ReadValue(sqlite3_stmt* row, const std::string& type) {
        int kind = sqlite3_column_type(row, 2);
        if (type == "int" && kind == SQLITE_INTEGER) {
            sqlite3_int64 value = sqlite3_column_int64(row, 2);
            if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
            return Stored(static_cast<int>(value));
        }
        if (type == "float" && (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER))
            return Stored(static_cast<float>(sqlite3_column_double(row, 2)));
        // SQLite keeps no NaN: binding one stores NULL, so NULL reads back as NaN.
        if (type == "float" && kind == SQLITE_NULL) return Stored(std::numeric_limits<float>::quiet_NaN());
        if (type == "text" && kind == SQLITE_TEXT) return Stored(ColumnText(row, 2));
        return std::nullopt;
    }

    int QueryInt(const char* sql) {
        Statement statement(_db, sql);
        statement.Step();
        return sqlite3_column_int(statement.Raw(), 0);
    }
    std::string QueryText(const char* sql) {
        Statement statement(_db, sql);
        return statement.Step() ? ColumnText(statement.Raw(), 0) : std::string();
    }
    void Execute(const std::string& sql) {
        if (int code = sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr); code != SQLITE_OK) Fail(_db, code);
    }

    void Release() {
        // The other connection first, so that closing this one, the last, folds the log in.
        _checkpoints.reset();
        // Statements first: a connection with live statements does not close.
        _put.reset();
        _delete.reset();
        _deleteAll.reset();
        _savepoint.reset();
        _release.reset();
        _rollbackTo.reset();
        sqlite3_close_v2(_db);  // an open transaction is rolled back
        _db = nullptr;
    }

    sqlite3* _db = nullptr;
    std::unique_ptr<Statement> _put, _delete, _deleteAll, _savepoint, _release, _rollbackTo;
    std::unique_ptr<BackgroundCheckpoints> _checkpoints;
    Values _loaded;
};

// ---- The store

struct Store {
    Values values;
    std::unique_ptr<SettingsFile> file;  // null: memory only
    std::filesystem::path filePath;
    int batchDepth = 0;
    // Values before a batch touched them (nullopt: the key was absent), oldest first.
    std::vector<std::pair<std::string, std::optional<Stored>>> undo;
    std::uint64_t rollbacks = 0;
    std::set<std::string, std::less<>> wrongTypeSaid;  // keys read with another type, said once
};

Store& TheStore() {
    static Store store;
    return store;
}

// A sortable UTC time text with milliseconds, such as "20240303-090507-123".
std::string TimeText() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return fmt::format("{0}-{1:03}", text, millis);
}

// Moves a file that is not ours out of the way, together with its journal files, so that
// nothing of it is lost. Returns the new name, or empty when it could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
    std::error_code error;
    std::string base = file.string() + ".corrupt-" + TimeText();
    std::filesystem::path target = base;
    // A name that is taken, even by a link that leads nowhere, is never written over.
    auto taken = [&](const std::filesystem::path& name) { return std::filesystem::symlink_status(name, error).type() != std::filesystem::file_type::not_found; };
    for (int n = 1; taken(target); ++n) target = base + "-" + std::to_string(n);
    std::filesystem::rename(file, target, error);
    if (error) {
        Log::Error("Stored settings: \"{0}\" cannot be moved aside ({1})", file.string(), error.message());
        return {};
    }
    // SQLite finds a database's journals by name ("<file>-wal"), so they move with it.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path journal = file.string() + suffix;
        if (taken(journal) && !taken(target.string() + suffix)) std::filesystem::rename(journal, target.string() + suffix, error);
    }
    return target;
}

void LogMemoryOnly(const std::filesystem::path& file, std::string_view what, std::string_view reason) {
    Log::Error("Stored settings: cannot {0} \"{1}\" ({2}); settings are kept in memory only from now on and are lost when the game ends",
               what, file.string(), reason);
}

std::unique_ptr<SettingsFile> OpenFile(const std::filesystem::path& path) {
    using Mode = SettingsFile::Mode;
    try {
        return std::make_unique<SettingsFile>(path, Mode::ReadWrite);
    } catch (const NotOurs& notOurs) {
        std::filesystem::path aside = MoveAside(path);
        if (aside.empty()) {
            LogMemoryOnly(path, "use", notOurs.reason);
            return nullptr;
        }
        Log::Error("Stored settings: \"{0}\" is not a settings store of this game ({1}); it was moved aside as \"{2}\", and a fresh store begins",
                   path.string(), notOurs.reason, aside.string());
    } catch (const NotUsable& notUsable) {
        LogMemoryOnly(path, "use", notUsable.reason);
        return nullptr;
    } catch (const SqliteFailure& failure) {
        LogMemoryOnly(path, "open", failure.message);
        return nullptr;
    }
    try {
        return std::make_unique<SettingsFile>(path, Mode::ReadWrite);
    } catch (const NotOurs& notOurs) {
        LogMemoryOnly(path, "start a fresh store in", notOurs.reason);
    } catch (const NotUsable& notUsable) {
        LogMemoryOnly(path, "start a fresh store in", notUsable.reason);
    } catch (const SqliteFailure& failure) {
        LogMemoryOnly(path, "start a fresh store in", failure.message);
    }
    return nullptr;
}

// A change is committed to the file: the platform keeps it (StorePlatform.h).
void Committed() { StorePlatform::Committed(); }

// A store the game may read but not change (a read-only file or data folder, a read-only
// disk): the player's progress is shown, and what changes is kept in memory.
bool IsReadOnly(const std::filesystem::path& file) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return ::access(file.c_str(), W_OK) != 0 || ::access(file.parent_path().c_str(), W_OK) != 0;
}

void LoadReadOnly(Store& store) {
    const std::filesystem::path& path = store.filePath;
    try {
        SettingsFile file(path, SettingsFile::Mode::ReadOnly);
        store.values = file.TakeLoaded();
        Log::Error("Stored settings: \"{0}\" is read-only; its values are used, but changes are kept in memory only and are lost when the game ends",
                   path.string());
        return;
    } catch (const NotOurs& notOurs) {
        LogMemoryOnly(path, "use the read-only", notOurs.reason);
    } catch (const NotUsable& notUsable) {
        LogMemoryOnly(path, "use", notUsable.reason);
    } catch (const SqliteFailure& failure) {
        LogMemoryOnly(path, "read the read-only", failure.message);
    }
}

// Applies a write to the file, if there is one. A failing disk turns the store into a
// memory-only one; the value is already in memory, so the game goes on with it.
// `action` and `key` name what failed, for the log.
template <class Write>
void Persist(std::string_view action, std::string_view key, Write&& write) {
    Store& store = TheStore();
    if (!store.file) return;
    try {
        write(*store.file);
        if (store.batchDepth == 0) Committed();
    } catch (const SqliteFailure& failure) {
        store.file.reset();
        std::string what = key.empty() ? std::string(action) : fmt::format("{0} (key \"{1}\") in", action, key);
        LogMemoryOnly(store.filePath, what, failure.message);
    }
}

void Remember(std::string_view key) {
    Store& store = TheStore();
    if (store.batchDepth == 0) return;
    auto found = store.values.find(key);
    store.undo.emplace_back(std::string(key), found == store.values.end() ? std::nullopt : std::optional<Stored>(found->second));
}

bool SameValue(const Stored& a, const Stored& b) {
    if (a.index() != b.index()) return false;
    // Floats compare by their bits, so that NaN and -0 are the values they are.
    if (auto* f = std::get_if<float>(&a)) return std::memcmp(f, &std::get<float>(b), sizeof(float)) == 0;
    return a == b;
}

template <class T>
T Get(std::string_view key, T fallback) {
    Store& store = TheStore();
    auto found = store.values.find(key);
    if (found == store.values.end()) return fallback;
    if (auto* value = std::get_if<T>(&found->second)) return *value;
    // Another type than the game reads (stored by another hand, or by an older version):
    // said once per key, so that a lost value is never silent.
    if (store.wrongTypeSaid.emplace(key).second)
        Log::Warning("Stored settings: the key \"{0}\" holds a {1} value where a {2} is read; it is left out and the default is used",
                     key, TypeName(found->second), TypeName(Stored(T{})));
    return fallback;
}

void Put(std::string_view key, Stored value) {
    Store& store = TheStore();
    auto found = store.values.find(key);
    if (found != store.values.end() && SameValue(found->second, value)) return;
    Remember(key);
    Persist("write", key, [&](SettingsFile& file) { file.Put(key, value); });
    store.values.insert_or_assign(std::string(key), std::move(value));
}

}  // namespace

// ---- Opening and closing

void StoredSettings::Open(const std::filesystem::path& folder) {
    Store& store = TheStore();
    if (store.batchDepth > 0) throw InvalidOperationError("Stored settings cannot be opened while a batch is open.");
    Close();
    store.wrongTypeSaid.clear();
    store.filePath = folder / FileName;
    if (std::error_code error = DataFolder::Create(folder)) {
        Log::Error("Stored settings: the data folder \"{0}\" cannot be created ({1}); settings are kept in memory only and are lost when the game ends",
                   folder.string(), error.message());
        return;
    }
    // Past a file-size limit (ulimit -f) the kernel would end the process at the write;
    // ignored, the write fails instead, and the store goes on in memory with a clear error.
    std::signal(SIGXFSZ, SIG_IGN);
    if (IsReadOnly(store.filePath)) {
        LoadReadOnly(store);
        return;
    }
    try {
        store.file = OpenFile(store.filePath);
    } catch (const InUse&) {
        throw StoreInUseError(fmt::format("the settings store \"{0}\" is in use by another program", store.filePath.string()));
    }
    if (store.file) store.values = store.file->TakeLoaded();
}

void StoredSettings::Checkpoint() {
    if (TheStore().batchDepth > 0) return;
    Persist("fold the write-ahead log into", {}, [](SettingsFile& file) { file.Checkpoint(); });
}

void StoredSettings::Close() {
    Store& store = TheStore();
    if (store.batchDepth > 0) throw InvalidOperationError("Stored settings cannot be closed while a batch is open.");
    store.file.reset();
    store.filePath.clear();
}

bool StoredSettings::IsPersistent() { return TheStore().file != nullptr; }
std::filesystem::path StoredSettings::FilePath() { return TheStore().filePath; }

// ---- Values

int StoredSettings::GetInt(std::string_view key, int defaultValue) { return Get<int>(key, defaultValue); }
float StoredSettings::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key, defaultValue); }
std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, std::string(defaultValue));
}
void StoredSettings::SetInt(std::string_view key, int value) { Put(key, value); }
void StoredSettings::SetFloat(std::string_view key, float value) { Put(key, value); }
void StoredSettings::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }
bool StoredSettings::HasKey(std::string_view key) { return TheStore().values.contains(key); }

void StoredSettings::DeleteKey(std::string_view key) {
    Store& store = TheStore();
    auto found = store.values.find(key);
    if (found == store.values.end()) return;
    Remember(key);
    Persist("delete", key, [&](SettingsFile& file) { file.Delete(key); });
    store.values.erase(found);
}

void StoredSettings::DeleteAll() {
    Store& store = TheStore();
    if (store.values.empty()) return;
    for (const auto& [key, value] : store.values) Remember(key);
    Persist("delete every key in", {}, [](SettingsFile& file) { file.DeleteAll(); });
    store.values.clear();
}

// ---- Batches

StoredSettings::Batch::Batch() {
    Store& store = TheStore();
    _undoMark = store.undo.size();
    _level = ++store.batchDepth;
    Persist("begin a batch in", {}, [](SettingsFile& file) { file.BeginBatch(); });
}

StoredSettings::Batch::~Batch() {
    Store& store = TheStore();
    if (_level != store.batchDepth)
        Log::Error("Stored settings: batches must end in the reverse order of their start (batch {0} ended inside batch {1})", _level, store.batchDepth);
    if (!_done) {
        for (std::size_t i = store.undo.size(); i > _undoMark; --i) {
            auto& [key, before] = store.undo[i - 1];
            if (before) store.values.insert_or_assign(key, std::move(*before));
            else if (auto found = store.values.find(key); found != store.values.end()) store.values.erase(found);
        }
        store.undo.resize(std::min(store.undo.size(), _undoMark));
        ++store.rollbacks;
        Persist("roll back a batch in", {}, [](SettingsFile& file) { file.RollBackBatch(); });
    }
    if (--store.batchDepth == 0) store.undo.clear();
}

std::uint64_t StoredSettings::RollbackCount() { return TheStore().rollbacks; }

void StoredSettings::Batch::Commit() {
    if (_done) return;
    _done = true;
    Persist("commit a batch to", {}, [](SettingsFile& file) { file.CommitBatch(); });
    if (_level == 1 && TheStore().file) Committed();
}

}  // namespace engine
