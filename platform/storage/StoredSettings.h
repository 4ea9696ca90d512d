#pragma once
// StoredSettings: the device's key-value store. Per key one of a 32-bit int, a float or
// a text; reading a key with another type than it holds gives the default.
//
// The store lives in one SQLite file ("settings.sqlite3") in the data folder, in WAL
// mode, which one program at a time has open; every set is committed before it returns,
// so a killed process loses nothing it had stored. Reads are served from memory after
// the store has been opened. Until Open is called (and after a failure of the disk)
// values live in memory only.
//
// A set costs the frame thread one small transaction and nothing more: the log is folded
// into the file at scene switches (platform/storage/StorageModule.h), on Close, and, through a long run, by a background job
// once it has grown to 256 KiB (see Checkpoint). Its cost stays steady where the program
// has set the heap at its start (engine::Heap::KeepSteady), so that the transaction's
// buffers are not handed back to the system and faulted in again at every set.
//
// Writes that must land together go into a Batch: either all of them reach the disk or,
// when the process dies first, none does.
//
//   {
//       StoredSettings::Batch batch;
//       StoredSettings::SetInt(coinsKey, coins - price);
//       StoredSettings::SetInt("skin_locked" + id, 0);
//       batch.Commit();
//   }   // without Commit (an exception on the way), the batch is rolled back

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/Errors.h"

namespace engine {

// The store that StoredSettings::Open was asked for is open in another program.
class StoreInUseError : public EngineError {
public:
    explicit StoreInUseError(const std::string& message) : EngineError(message) {}
};

class StoredSettings {
public:
    // Opens (creating it when needed) the store in `folder`, which is created with
    // owner-only permissions. A file that is not a store of ours, or one that fails
    // SQLite's integrity check (cut short, damaged inside), is moved aside as
    // "settings.sqlite3.corrupt-<time>" with an error in the log naming both files, and a
    // fresh store begins. Once open, the values are those of the file; what was held in
    // memory before is dropped. A file or folder the game may not write is read, and
    // changes are then kept in memory (said once in the log). When the folder or the file
    // cannot be used at all (a symbolic link is never followed), an error is logged and the
    // values in memory stay as they are. One program at a time has a store open: while
    // another one (a second copy of the game) has it, Open waits half a second for it to
    // let go and then throws StoreInUseError, the store staying closed and the values in
    // memory as they are. Not allowed inside a batch.
    static void Open(const std::filesystem::path& folder);
    // Folds the write-ahead log into the file so that the log stays small. It waits for no
    // one (a passive checkpoint) but takes some milliseconds, so it is done where no frame
    // waits for it: at scene switches, and on Close (and on a background thread between
    // them). It waits for a background fold under way, so that the whole log is folded in.
    // Nothing happens inside a batch.
    static void Checkpoint();
    // Lets go of the file; the values stay readable and later sets stay in memory. Not
    // allowed inside a batch.
    static void Close();
    // True while values reach a file (false before Open or after a disk failure).
    static bool IsPersistent();
    // The file named by the last Open (empty before it and after Close).
    static std::filesystem::path FilePath();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Grows by one each time a batch is rolled back. Whoever keeps stored values in memory
    // (the observable values) compares it with the count at their read and reads again
    // when it has moved: the store may hold older values than they do.
    static std::uint64_t RollbackCount();

    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Makes every write since the batch began durable, as one step. A batch inside
        // another joins it: only the outermost commit writes.
        void Commit();

    private:
        bool _done = false;
        int _level = 0;              // 1 for the outermost batch
        std::size_t _undoMark = 0;   // where this batch's memory undo begins
    };
};

}  // namespace engine
