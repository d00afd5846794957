#pragma once

#include "../CancelToken.h"
#include "HeifBoxes.h"

#include <atomic>
#include <mutex>
#include <vector>

// The program's own HEVC decoder for libheif, over libde265. libheif 1.15's own libde265
// decoder hands on whatever libde265 left in a picture's memory: libde265 skips the blocks
// of a damaged picture it cannot decode, and says so only through warnings that libheif
// never reads, so a damaged photo gave a different picture on every run, made of the
// heap's old contents. This decoder
// - gives libde265 picture memory of its own, filled before decoding, so that nothing of
//   the heap's past reaches a picture (libde265's default functions become ours as well);
// - treats every libde265 warning, every picture beyond the first, every picture of
//   another size than its item declares, and blocks libde265 never decoded (a slice that
//   ended early, of which it says nothing) as damage: an error, and libheif fails the decode;
// - stops between pictures (a grid's tiles) once the session's CancelToken asks.
//
// Threading: libheif calls the decoder on the thread of heif_decode_image and, for a
// grid, on threads of its own, one tile each; each call works on its own libde265 context.
// What the calls of one decode share is the Session, of which there is one at a time.
namespace HevcDecoder {

// Registers the decoder with libheif, with priority over libheif's own for HEVC, once per
// process. Call it before the first decode; later calls do nothing.
void Register();

// One decode of one file by libheif, from the first call of the decoder to the last. The
// decoder's calls cannot tell which decode they belong to (libheif passes them nothing of
// the file), so there is one session at a time in the process: a second one waits for the
// first to end. Each decode uses every core for its tiles anyway.
class Session {
public:
    // `configurations` are the file's HEVC configurations with the sizes their items
    // declare (HeifBoxes::Survey); a picture whose data starts with none of them, or that
    // has another size, is damage.
    Session(CancelToken cancel, std::vector<HeifBoxes::HevcConfiguration> configurations);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // What stopped a picture of this decode, if anything did.
    bool Cancelled() const { return cancelled.load(); }
    bool Damaged() const { return damaged.load(); }
    bool OutOfMemory() const { return outOfMemory.load(); }

    // For the decoder's calls.
    static Session* Current();
    bool CancelRequested() const { return cancel.Requested(); }
    // The configuration the pushed data starts with; false when none, or when several of
    // different sizes do.
    bool Expected(const uint8_t* data, size_t size,
                  HeifBoxes::HevcConfiguration* configuration) const;
    void MarkCancelled() { cancelled.store(true); }
    void MarkDamaged() { damaged.store(true); }
    void MarkOutOfMemory() { outOfMemory.store(true); }

private:
    std::unique_lock<std::mutex> turn;
    CancelToken cancel;
    std::vector<HeifBoxes::HevcConfiguration> configurations;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> damaged{false};
    std::atomic<bool> outOfMemory{false};
};

} // namespace HevcDecoder
