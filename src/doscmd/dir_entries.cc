#include "doscmd/dir_entries.h"

#include <dirent.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <exception>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "dosfs/name_folding.h"
#include "dosfs/wildcard.h"

namespace doscmd {
namespace {

struct Found {
  std::string key;  // the name folded once, for the sort
  DirEntry entry;
};

using Batch = std::vector<Found>;

// Matches handed to the second thread at a time: enough that the hand-over's lock costs
// nothing beside the stats, few enough that the two threads soon work side by side. A
// folder with fewer matches is listed without a second thread.
constexpr std::size_t kBatchSize = 1024;

class OpenFolder {
 public:
  explicit OpenFolder(const std::filesystem::path& folder) : dir_(opendir(folder.c_str())) {}
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;
  ~OpenFolder() {
    if (dir_ != nullptr) closedir(dir_);
  }
  DIR* get() const { return dir_; }

 private:
  DIR* dir_;
};

// One stat for each match gives its kind, size and time together. The sort key is made
// here too, so that with a second thread looking, the reading one only reads and matches.
void LookAt(int dir_fd, bool with_time, Batch& batch) {
  for (Found& item : batch) {
    DirEntry& entry = item.entry;
    item.key = dosfs::FoldName(entry.name);
    struct stat facts;
    if (fstatat(dir_fd, entry.name.c_str(), &facts, 0) != 0) continue;
    entry.folder = S_ISDIR(facts.st_mode);
    if (!entry.folder) entry.size = static_cast<std::uintmax_t>(facts.st_size);
    if (with_time && localtime_r(&facts.st_mtime, &entry.modified) == nullptr) {
      entry.modified = std::tm{};
    }
  }
}

// Where a match comes in the listing: its key's first bytes as one number that orders as
// the bytes do, so that most comparisons read no more than the array being sorted.
struct Place {
  std::uint64_t prefix;
  Found* item;
};
using Run = std::vector<Place>;

std::uint64_t KeyPrefix(const std::string& key) {
  std::uint64_t prefix = 0;
  for (std::size_t i = 0; i < sizeof prefix; ++i) {
    const unsigned char byte = i < key.size() ? static_cast<unsigned char>(key[i]) : 0;
    prefix = prefix << 8 | byte;
  }
  return prefix;
}

// Names that fold alike keep one order: by their bytes.
bool Before(const Place& a, const Place& b) {
  if (a.prefix != b.prefix) return a.prefix < b.prefix;
  const int by_key = a.item->key.compare(b.item->key);
  return by_key != 0 ? by_key < 0 : a.item->entry.name < b.item->entry.name;
}

// The matches looked at, kept in order as they come: each batch is sorted, and two sorted
// runs of about one size are merged into one, so that the sorting is done while the folder
// is still read and its end leaves only a few runs to merge.
class SortedMatches {
 public:
  void Keep(Batch batch) {
    Run run;
    run.reserve(batch.size());
    for (Found& item : batch) run.push_back({KeyPrefix(item.key), &item});
    std::sort(run.begin(), run.end(), Before);
    // The places stay good: a vector moved keeps its elements where they are.
    batches_.push_back(std::move(batch));
    runs_.push_back(std::move(run));
    while (runs_.size() >= 2 && runs_[runs_.size() - 2].size() <= runs_.back().size()) {
      MergeLastTwo();
    }
  }

  std::vector<DirEntry> Entries() {
    while (runs_.size() >= 2) MergeLastTwo();
    std::vector<DirEntry> entries;
    if (runs_.empty()) return entries;
    entries.reserve(runs_.back().size());
    for (const Place& place : runs_.back()) entries.push_back(std::move(place.item->entry));
    return entries;
  }

 private:
  void MergeLastTwo() {
    const Run& first = runs_[runs_.size() - 2];
    const Run& second = runs_.back();
    Run merged;
    merged.reserve(first.size() + second.size());
    std::merge(first.begin(), first.end(), second.begin(), second.end(), std::back_inserter(merged),
               Before);
    runs_.pop_back();
    runs_.back() = std::move(merged);
  }

  std::vector<Batch> batches_;
  std::vector<Run> runs_;
};

// Looks at batches of matches on a second thread while the folder is still being read.
// Reading a large folder and the stats of its matches are both mostly the kernel's work:
// on one thread they come one after the other, on two they overlap, as the two programs
// of a pipeline do. Where no thread can be started, each batch is looked at as it comes.
class Inspector {
 public:
  Inspector(int dir_fd, bool with_time) : dir_fd_(dir_fd), with_time_(with_time) {
    // Signals stay with the reading thread, where Ctrl-C is looked for.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    try {
      thread_ = std::thread(&Inspector::Run, this);
    } catch (const std::system_error&) {
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  Inspector(const Inspector&) = delete;
  Inspector& operator=(const Inspector&) = delete;
  ~Inspector() { Stop(); }

  void Add(Batch batch) {
    if (!thread_.joinable()) {
      LookAt(dir_fd_, with_time_, batch);
      sorted_.Keep(std::move(batch));
      return;
    }
    {
      const std::lock_guard lock(mutex_);
      waiting_.push_back(std::move(batch));
    }
    ready_.notify_one();
  }

  // The batches looked at and sorted, once all are.
  SortedMatches Finish() {
    Stop();
    if (failure_) std::rethrow_exception(failure_);
    return std::move(sorted_);
  }

 private:
  void Stop() {
    if (!thread_.joinable()) return;
    {
      const std::lock_guard lock(mutex_);
      closed_ = true;
    }
    ready_.notify_one();
    thread_.join();
  }

  void Run() {
    try {
      std::unique_lock lock(mutex_);
      while (true) {
        ready_.wait(lock, [this] { return !waiting_.empty() || closed_; });
        if (waiting_.empty()) return;
        std::vector<Batch> taken;
        taken.swap(waiting_);
        lock.unlock();
        for (Batch& batch : taken) {
          LookAt(dir_fd_, with_time_, batch);
          sorted_.Keep(std::move(batch));
        }
        lock.lock();
      }
    } catch (...) {
      failure_ = std::current_exception();
    }
  }

  const int dir_fd_;
  const bool with_time_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<Batch> waiting_;  // under mutex_
  bool closed_ = false;         // under mutex_
  // The thread's own until it is joined.
  SortedMatches sorted_;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace

std::vector<DirEntry> MatchingEntries(const std::filesystem::path& folder, std::string_view pattern,
                                      bool with_time) {
  const OpenFolder dir(folder);
  if (dir.get() == nullptr) return {};
  const int dir_fd = dirfd(dir.get());
  // Started with the first full batch: a small folder is read and looked at on one thread.
  std::optional<Inspector> inspector;
  Batch batch;
  while (const dirent* item = readdir(dir.get())) {
    const std::string_view name = item->d_name;
    if (name.starts_with('.') || !dosfs::MatchesWildcard(pattern, name)) continue;
    batch.emplace_back().entry.name = name;
    if (batch.size() < kBatchSize) continue;
    if (!inspector) inspector.emplace(dir_fd, with_time);
    inspector->Add(std::move(batch));
    batch = Batch();
    batch.reserve(kBatchSize);
  }
  // The last batch is looked at here while the other thread ends its own.
  LookAt(dir_fd, with_time, batch);
  SortedMatches sorted = inspector ? inspector->Finish() : SortedMatches();
  sorted.Keep(std::move(batch));
  return sorted.Entries();
}

}  // namespace doscmd
