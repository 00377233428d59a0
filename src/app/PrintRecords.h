#pragma once
// What --print-save and --print-settings show: the saved progress record and the settings store
// of the data folder in use, as one JSON object each. Both return the process exit code.
#include <iosfwd>

namespace mz {

// The save file's record (the ten fields, arrays of 18) and 0; or a message on stderr and 1 when
// there is no save file or neither it nor its backup can be read. A damaged file whose backup is
// good prints the backup, with a note on stderr.
int PrintSave(std::ostream& out);
// The settings store's keys and values and 0; or a message on stderr and 1 when there is no
// settings file or it is damaged.
int PrintSettings(std::ostream& out);

} // namespace mz
