// The broken and hostile inputs that both front ends are given: how each is made on disk,
// and a snapshot of it to show afterwards that nothing changed it.
#pragma once

#include "support/Td4Encoder.h"
#include "support/TestFiles.h"

#include <ctime>
#include <ostream>
#include <string>
#include <vector>

#include <sys/types.h>

enum class InputKind { file, unreadableFile, directory, missing, fifo };

struct HostileInput {
    std::string name;     // names the row in every table
    std::string fileName; // the input's name inside its folder
    InputKind kind;
    td4::Bytes bytes; // for the two kinds of file
};

const std::vector<HostileInput>& HostileInputs();
// The input of that name; a name that is not in the list is a fault of the table.
const HostileInput& HostileInputNamed(const std::string& name);

// Every input's name, in the list's order: what a table of rows, one per input, must name.
std::vector<std::string> HostileInputNames();

// text with every what replaced by with: "$F" in a row's expected message becomes the path.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with);

// Makes the input in the folder and returns its path.
std::string MakeInput(const TempDir& dir, const HostileInput& input);

// The checksum the reader computes over the encoded part of a file (all but its trailer).
std::uint32_t ComputedChecksum(const td4::Bytes& file);

// What an input is on disk: its kind and mode, its bytes and its modification time.
struct InputSnapshot {
    bool bExists = false;
    mode_t mode = 0;
    struct timespec mtime {};
    td4::Bytes bytes;
    bool operator==(const InputSnapshot& o) const;
};
InputSnapshot TakeSnapshot(const std::string& path);
void PrintTo(const InputSnapshot& s, std::ostream* os);

// File times move in clock ticks of a few milliseconds: waiting one out after a snapshot
// lets a write by the program show in the next.
void WaitOutClockTick();
