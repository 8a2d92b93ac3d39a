#pragma once
// A developer's journal of the player record's saves (the game program's --save-log
// flag; off in a normal run): one text line per event, appended with a single write(2)
// each, so that a line is in the file as soon as the call returns and a killed process
// leaves whole lines only. A "saved" line is written only after the save file's bytes
// and its folder entry are flushed, so the journal never claims a save that a crash
// could take back. Lines (F is the frame number, D the FNV-1a 64 digest of the record's
// bytes in hexadecimal, N their length):
//   saving frame=F digest=D bytes=N          a write of the save file begins
//   saved frame=F digest=D bytes=N           it is durable
//   loaded frame=F digest=D new=0|1 restored=0|1 unreadable=0|1
//                                            the record start-up goes on with (the save
//                                            file's bytes after the load's repairs)
//   quit frame=F digest=D dirty=0|1          the record in memory when the game quits
//   step frame=F op=NAME path=P              a file operation of the save store begins
// Main thread only. One journal per engine runtime.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace GameServices {

class SaveJournal {
public:
    // Appends to the file from now on (created when missing); false when it cannot be
    // opened. An empty path closes the journal.
    static bool Open(const std::string& path);
    static bool IsOpen();
    // Appends one line (a newline is added). Nothing when the journal is closed.
    static void Write(std::string_view line);
    static std::string Digest(std::span<const std::uint8_t> bytes);

    static void Saving(std::span<const std::uint8_t> bytes);
    static void Saved(std::span<const std::uint8_t> bytes);
};

}  // namespace GameServices
