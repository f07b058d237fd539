/*
 * Registers a copy of the default SQLite VFS record as the new default, with its own open and
 * last-error entries. Each file opened through it is a wrapper with the real file's memory
 * directly behind it, and calls on the wrapper are forwarded to that real file. Writes,
 * truncations and shared-memory mappings first consult flags on the one owning object, which also
 * counts refusals and holds the pending errno. Connections must be opened after the object is
 * constructed and closed before it is destroyed, because SQLite keeps pointers into it.
 */
#pragma once
// A disk that can be made full: while alive, every SQLite connection in the process goes
// through this layer over the real file system. While Full(), a write that would make a file
// longer fails with SQLITE_FULL and a shared-memory index that would grow fails as the unix
// layer fails it on a full disk; overwriting bytes already on disk and creating empty files
// still work, as they do on a full disk (unless SetNoNewFiles). Errno reads ENOSPC after such a
// failure.
#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace cc::test {

class FullDiskVfs {
 public:
  FullDiskVfs() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "cc-full-disk";
    // SQLite allocates this many bytes per file, so the sum leaves room for the wrapper followed
    // by the real layer's own file object.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    // Lets the static callbacks find this object again through Owner().
    vfs_.pAppData = this;
    vfs_.xOpen = &Open;
    vfs_.xGetLastError = &GetLastError;
    // The 1 makes this the default, so connections that name no VFS pass through it.
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FullDiskVfs() {
    sqlite3_vfs_unregister(&vfs_);
    // Makes the real layer the default again for connections opened later.
    sqlite3_vfs_register(real_, 1);
  }
  // SQLite and open files hold the addresses of members, so a copy would not be the registered
  // object.
  FullDiskVfs(const FullDiskVfs&) = delete;
  FullDiskVfs& operator=(const FullDiskVfs&) = delete;

  // Takes effect on files that are already open too, since the flag is read at each write,
  // truncation and mapping.
  void SetFull(bool full) { full_ = full; }
  // Not even an empty file can be made (no inodes left, or a read-only folder).
  void SetNoNewFiles(bool none) { noNewFiles_ = none; }
  bool Full() const { return full_; }
  // How many writes were refused since the last call.
  int TakeRefusals() {
    int n = refusals_;
    refusals_ = 0;
    return n;
  }

 private:
  // SQLite sees only the leading sqlite3_file, so base must stay the first member for Of() to cast
  // back. real() is the memory just past this struct.
  struct File {
    sqlite3_file base;
    FullDiskVfs* owner;
    std::string* shmPath;  // the main database's "-shm" file, for growth checks
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  static FullDiskVfs* Owner(sqlite3_vfs* vfs) { return static_cast<FullDiskVfs*>(vfs->pAppData); }
  static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

  int Refuse(int rc) {
    ++refusals_;
    lastErrno_ = ENOSPC;
    return rc;
  }

  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* out, int flags,
                  int* outFlags) {
    FullDiskVfs* self = Owner(vfs);
    File* f = Of(out);
    // Leaves shmPath null for files other than a named main database, which ShmMap tests and Close
    // can delete harmlessly.
    std::memset(f, 0, sizeof(File));
    struct stat st;
    // Only a named file that does not exist yet is refused; existing files still open, and so do
    // temporary files, which come without a name.
    if (self->noNewFiles_ && (flags & SQLITE_OPEN_CREATE) && name && ::stat(name, &st) != 0) {
      // SQLite calls xClose even after a failed open unless pMethods is null.
      f->base.pMethods = nullptr;
      self->lastErrno_ = ENOSPC;
      ++self->refusals_;
      return SQLITE_CANTOPEN;
    }
    // The real layer gets its own record, not our copy, whose pAppData points to this object.
    int rc = self->real_->xOpen(self->real_, name, f->real(), flags, outFlags);
    if (rc != SQLITE_OK) {
      f->base.pMethods = nullptr;
      return rc;
    }
    f->owner = self;
    if ((flags & SQLITE_OPEN_MAIN_DB) && name)
      f->shmPath = new std::string(std::string(name) + "-shm");
    f->base.pMethods = &self->methods_;
    // The copy must come before the overrides, or it would wipe them out. It keeps the real
    // iVersion, which tells SQLite which of the later methods exist.
    self->methods_ = *f->real()->pMethods;
    self->methods_.xClose = &Close;
    self->methods_.xRead = &Read;
    self->methods_.xWrite = &Write;
    self->methods_.xTruncate = &Truncate;
    self->methods_.xSync = &Sync;
    self->methods_.xFileSize = &FileSize;
    self->methods_.xLock = &Lock;
    self->methods_.xUnlock = &Unlock;
    self->methods_.xCheckReservedLock = &CheckReservedLock;
    self->methods_.xFileControl = &FileControl;
    self->methods_.xSectorSize = &SectorSize;
    self->methods_.xDeviceCharacteristics = &DeviceCharacteristics;
    self->methods_.xShmMap = &ShmMap;
    self->methods_.xShmLock = &ShmLock;
    self->methods_.xShmBarrier = &ShmBarrier;
    self->methods_.xShmUnmap = &ShmUnmap;
    self->methods_.xFetch = &Fetch;
    self->methods_.xUnfetch = &Unfetch;
    return SQLITE_OK;
  }

  static int GetLastError(sqlite3_vfs* vfs, int n, char* out) {
    FullDiskVfs* self = Owner(vfs);
    // A simulated errno is handed out once and then cleared; after that the real layer answers.
    if (self->lastErrno_ != 0) {
      int e = self->lastErrno_;
      self->lastErrno_ = 0;
      return e;
    }
    return self->real_->xGetLastError ? self->real_->xGetLastError(self->real_, n, out) : 0;
  }

  static int Close(sqlite3_file* f) {
    File* file = Of(f);
    int rc = file->real()->pMethods->xClose(file->real());
    delete file->shmPath;
    file->shmPath = nullptr;
    return rc;
  }
  static int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    return Of(f)->real()->pMethods->xRead(Of(f)->real(), buf, n, at);
  }
  static int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    File* file = Of(f);
    if (file->owner->full_) {
      sqlite3_int64 size = 0;
      // The end of the write decides: in a 4096-byte file, 4096 bytes at offset 0 pass, while the
      // same write at 4096 would end at 8192 and is refused. A size that cannot be read also
      // counts as growth.
      if (file->real()->pMethods->xFileSize(file->real(), &size) != SQLITE_OK || at + n > size)
        return file->owner->Refuse(SQLITE_FULL);
    }
    return file->real()->pMethods->xWrite(file->real(), buf, n, at);
  }
  static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    File* file = Of(f);
    sqlite3_int64 now = 0;
    // Shrinking, or keeping the same size, is let through on a full disk; only lengthening is
    // refused.
    if (file->owner->full_ && file->real()->pMethods->xFileSize(file->real(), &now) == SQLITE_OK &&
        size > now)
      return file->owner->Refuse(SQLITE_FULL);
    return file->real()->pMethods->xTruncate(file->real(), size);
  }
  static int Sync(sqlite3_file* f, int flags) {
    return Of(f)->real()->pMethods->xSync(Of(f)->real(), flags);
  }
  static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Of(f)->real()->pMethods->xFileSize(Of(f)->real(), size);
  }
  static int Lock(sqlite3_file* f, int level) {
    return Of(f)->real()->pMethods->xLock(Of(f)->real(), level);
  }
  static int Unlock(sqlite3_file* f, int level) {
    return Of(f)->real()->pMethods->xUnlock(Of(f)->real(), level);
  }
  static int CheckReservedLock(sqlite3_file* f, int* out) {
    return Of(f)->real()->pMethods->xCheckReservedLock(Of(f)->real(), out);
  }
  static int FileControl(sqlite3_file* f, int op, void* arg) {
    return Of(f)->real()->pMethods->xFileControl(Of(f)->real(), op, arg);
  }
  static int SectorSize(sqlite3_file* f) {
    return Of(f)->real()->pMethods->xSectorSize(Of(f)->real());
  }
  static int DeviceCharacteristics(sqlite3_file* f) {
    return Of(f)->real()->pMethods->xDeviceCharacteristics(Of(f)->real());
  }
  static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    File* file = Of(f);
    if (file->owner->full_ && extend && file->shmPath) {
      struct stat st;
      // Regions are numbered from 0, so region 1 of 32768 bytes needs a file of 65536. Widening
      // before the multiplication avoids int overflow in the product.
      const long long needed = static_cast<long long>(region + 1) * size;
      // A missing index file counts as too short. Regions the file already covers can still be
      // mapped while the disk is full.
      if (::stat(file->shmPath->c_str(), &st) != 0 || st.st_size < needed) {
        *out = nullptr;
        return file->owner->Refuse(SQLITE_IOERR_SHMSIZE);
      }
    }
    return file->real()->pMethods->xShmMap(file->real(), region, size, extend, out);
  }
  static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Of(f)->real()->pMethods->xShmLock(Of(f)->real(), offset, n, flags);
  }
  static void ShmBarrier(sqlite3_file* f) { Of(f)->real()->pMethods->xShmBarrier(Of(f)->real()); }
  static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Of(f)->real()->pMethods->xShmUnmap(Of(f)->real(), deleteFlag);
  }
  static int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return Of(f)->real()->pMethods->xFetch(Of(f)->real(), at, n, out);
  }
  static int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    return Of(f)->real()->pMethods->xUnfetch(Of(f)->real(), at, p);
  }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  // Shared by all files opened here; each wrapper looks up the real methods through its own file,
  // not through this table.
  sqlite3_io_methods methods_{};
  bool full_ = false;
  bool noNewFiles_ = false;
  int refusals_ = 0;
  // Set by a refusal and held until GetLastError reads it; 0 means none is pending.
  int lastErrno_ = 0;
};

}  // namespace cc::test
