// The JSON form of a whole data base, written by `dbtool export` and read
// back by `dbtool import`. It keeps everything that a save writes, so that
// import gives back byte for byte the four files that a save of the exported
// data base writes (for a data base saved before, its files as they are).
//
// Version 2, which export writes, is JSON Lines: every line is one JSON
// object, so that a reader holds one line at a time and a fault is found on
// its line. The lines, in this order:
//
//   {"format":"dbeditor-database","version":2}
//   {"field":ID,"name":NAME,"type":TYPE}       each entry of the dictionary
//   {"object":N,"kind":CODE,"name":TEXT,...}   each record of db.dat, in index order
//   {"text":N,"kind":CODE,"name":TEXT,...}     each record of quest.dat, in index order
//   {"end":true,"objects":COUNT,"texts":COUNT}
//
// A record line is {"object": N, "kind": CODE, "name": TEXT,
// "fields": [FIELD, ...]} (with "text" in place of "object" for a text
// record), with "name_bytes": HEX (all 32 bytes of the name) when the bytes
// after the name are not all zero, and "bytes": HEX (the whole record) in
// place of "fields" when the record does not consist of whole fields. N is
// the record's number: records follow one another from 0. The end line
// counts the records, so that a file cut short, or one that lost or doubled
// a line, is refused. Within a line the members may stand in any order and
// with any white space; blank lines are passed over; a line may end in CR LF.
//
// FIELD of an object is [ID, VALUE] or [ID, VALUE, HEX]: the field's Id (its
// name and value type are the dictionary's), the value text of its display
// line, and its bytes when the value text does not give them back exactly (a
// float that needs more than 8 decimals, a text with bytes after its NUL, a
// value the window shows as bytes). FIELD of a text record is [ID, TEXT] or
// [ID, TEXT, HEX]: its text value, and its bytes when text and one NUL are
// not exactly its bytes.
//
// On import HEX, when present, gives the bytes; VALUE (or TEXT) must then be
// null or the text that those bytes show. Without HEX the value is stored as
// the window stores a line, except that numbers must be written in full:
// integers in decimal from 0 to 4294967295, floats as the field shows them.
// The dictionary is the folder's; an entry that differs from it is an error
// (the file was written with another dictionary).
//
// Names and texts are UTF-8; they are Windows-1251 in the data base (0x98,
// which that code page leaves unassigned, is U+0098).
//
// Version 1, which export wrote before, is one JSON document:
//
//   {"format": "dbeditor-database", "version": 1,
//    "dictionary": [[ID, NAME, TYPE], ...],
//    "objects": [RECORD, ...],
//    "texts": [RECORD, ...]}
//
// RECORD is a record line's object, numbered by "record" (which may be left
// out, and does not count: the order of the array does), whose object FIELDs
// name their dictionary entry: [ID, NAME, TYPE, VALUE] or
// [ID, NAME, TYPE, VALUE, HEX], with null, null for an Id the dictionary does
// not describe; a NAME or TYPE that differs from the dictionary's is an
// error. Import reads version 1 as any JSON document is read, in whatever
// layout of lines and white space; it tells the versions apart by the first
// line, which holds the whole head line of version 2 and does not in a
// document of version 1 laid out on several lines (or says "version": 1 in
// a document of one line).
#pragma once

#include <cstdint>
#include <string_view>

namespace dbe {

inline constexpr std::string_view kExportFormatName = "dbeditor-database";
inline constexpr std::uint64_t kExportFormatVersion = 2;

}  // namespace dbe
