#include "platform/storage/StorePlatform.h"

namespace engine {

// One program at a time uses a store: SQLite's "unix-excl" file layer takes the file's
// lock at the first read and keeps it until the file is closed. Two copies of the game
// would each keep the values in memory and write them through, the last writer
// overwriting what the other stored; and with the lock held, a set takes no file locks
// of its own (a third of its cost). The connections of this program share the lock.
const char* StorePlatform::FileLayer() { return "unix-excl"; }

// The file is on disk: what SQLite has committed is kept.
void StorePlatform::Committed() {}

}  // namespace engine
