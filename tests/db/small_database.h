// A small data base written byte by byte, shared by the data-base tests.
#pragma once

#include "testing/db_bytes.h"

namespace dbe::testing {

inline const std::string kLongName(32, 'L');  // fills the name, no NUL

// A small data base: three objects (one with leftovers after the NUL of its
// name, one with a 32-byte name), two text records, and bytes that no index
// record names.
struct SmallDataBase {
  Bytes dat, ind, quest_dat, quest_ind, tab;

  SmallDataBase() {
    const Bytes laser = RecordBytes({{1, Text("laser.mdl")}, {2, U32(42)}});
    const Bytes glider = RecordBytes({{3, U32(0x3FC00000)}});  // 1.5f
    dat = Concat({Bytes{0xDE, 0xAD}, laser, glider});
    TRec sound = MakeRec(19, "Sound", 0, 0);
    sound.Name[6] = 'o';
    sound.Name[7] = 'l';
    sound.Name[8] = 'd';
    ind = Concat({IndexBytes({MakeRec(9, "Laser", 2, laser.size()),
                              MakeRec(6, kLongName, 2 + laser.size(), glider.size()), sound}),
                  Bytes{0x77, 0x77}});
    const Bytes text = RecordBytes({{2, Text("Laser")}, {3, Text("Burns")}});
    quest_dat = text;
    quest_ind = IndexBytes({MakeRec(0, "Laser", 0, text.size()), MakeRec(0, "Spare", 0, 8)});
    tab = DictionaryBytes(1, {{"Model", 0}, {"Damage", 1}, {"Speed", 2}});
  }

  void WriteTo(const TempFolder& folder) const {
    folder.Write("db.dat", dat);
    folder.Write("db.ind", ind);
    folder.Write("quest.dat", quest_dat);
    folder.Write("quest.ind", quest_ind);
    folder.Write("db.tab", tab);
  }
};

}  // namespace dbe::testing
