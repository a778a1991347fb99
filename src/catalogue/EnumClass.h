/*
 * Defines the model numbering that ties catalogue entries, tagged vehicles and stored counts
 * together. A value set as an entry's itemType goes through ItemTypeName into the key of its found
 * count, and the same function supplies the names registered for the type registry. The number in
 * a name is one lower than the value, so convert with ItemTypeName instead of printing the value.
 */
#pragma once
// Holder of the game's two enumerations. ItemType names a vehicle model; the
// names of its values are part of the preference keys of the found counts, so
// they must never be renamed or renumbered.
#include <cstdint>
#include <string>

namespace Generic {

// Has no data of its own and serves as a scope: code writes Generic::EnumClass::ItemType.
class EnumClass {
 public:
  // none = 0; typeN = N + 1 (type0 = 1 ... type249 = 250).
  enum class ItemType : std::int32_t {
    // The default of both Item::_type and Items_data::itemType. It still has a name, so an entry
    // left at none would count under "noneItemCount" when no scope is set.
    none = 0,
    // Each value is written out, so adding or removing a line cannot shift the others. Names reach
    // the preference keys and the saved catalogue asks for enums without names, so both halves of
    // a pair matter to stored data.
    type0 = 1, type1 = 2, type2 = 3, type3 = 4, type4 = 5, type5 = 6, type6 = 7, type7 = 8,
    type8 = 9, type9 = 10, type10 = 11, type11 = 12, type12 = 13, type13 = 14, type14 = 15, type15 = 16,
    type16 = 17, type17 = 18, type18 = 19, type19 = 20, type20 = 21, type21 = 22, type22 = 23, type23 = 24,
    type24 = 25, type25 = 26, type26 = 27, type27 = 28, type28 = 29, type29 = 30, type30 = 31, type31 = 32,
    type32 = 33, type33 = 34, type34 = 35, type35 = 36, type36 = 37, type37 = 38, type38 = 39, type39 = 40,
    type40 = 41, type41 = 42, type42 = 43, type43 = 44, type44 = 45, type45 = 46, type46 = 47, type47 = 48,
    type48 = 49, type49 = 50, type50 = 51, type51 = 52, type52 = 53, type53 = 54, type54 = 55, type55 = 56,
    type56 = 57, type57 = 58, type58 = 59, type59 = 60, type60 = 61, type61 = 62, type62 = 63, type63 = 64,
    type64 = 65, type65 = 66, type66 = 67, type67 = 68, type68 = 69, type69 = 70, type70 = 71, type71 = 72,
    type72 = 73, type73 = 74, type74 = 75, type75 = 76, type76 = 77, type77 = 78, type78 = 79, type79 = 80,
    type80 = 81, type81 = 82, type82 = 83, type83 = 84, type84 = 85, type85 = 86, type86 = 87, type87 = 88,
    type88 = 89, type89 = 90, type90 = 91, type91 = 92, type92 = 93, type93 = 94, type94 = 95, type95 = 96,
    type96 = 97, type97 = 98, type98 = 99, type99 = 100, type100 = 101, type101 = 102, type102 = 103, type103 = 104,
    type104 = 105, type105 = 106, type106 = 107, type107 = 108, type108 = 109, type109 = 110, type110 = 111, type111 = 112,
    type112 = 113, type113 = 114, type114 = 115, type115 = 116, type116 = 117, type117 = 118, type118 = 119, type119 = 120,
    type120 = 121, type121 = 122, type122 = 123, type123 = 124, type124 = 125, type125 = 126, type126 = 127, type127 = 128,
    // ItemTypeName computes names instead of looking them up, which works only while the step of
    // one holds on every row: 136 - 1 = 135 gives "type135".
    type128 = 129, type129 = 130, type130 = 131, type131 = 132, type132 = 133, type133 = 134, type134 = 135, type135 = 136,
    type136 = 137, type137 = 138, type138 = 139, type139 = 140, type140 = 141, type141 = 142, type142 = 143, type143 = 144,
    type144 = 145, type145 = 146, type146 = 147, type147 = 148, type148 = 149, type149 = 150, type150 = 151, type151 = 152,
    type152 = 153, type153 = 154, type154 = 155, type155 = 156, type156 = 157, type157 = 158, type158 = 159, type159 = 160,
    type160 = 161, type161 = 162, type162 = 163, type163 = 164, type164 = 165, type165 = 166, type166 = 167, type167 = 168,
    type168 = 169, type169 = 170, type170 = 171, type171 = 172, type172 = 173, type173 = 174, type174 = 175, type175 = 176,
    type176 = 177, type177 = 178, type178 = 179, type179 = 180, type180 = 181, type181 = 182, type182 = 183, type183 = 184,
    type184 = 185, type185 = 186, type186 = 187, type187 = 188, type188 = 189, type189 = 190, type190 = 191, type191 = 192,
    type192 = 193, type193 = 194, type194 = 195, type195 = 196, type196 = 197, type197 = 198, type198 = 199, type199 = 200,
    type200 = 201, type201 = 202, type202 = 203, type203 = 204, type204 = 205, type205 = 206, type206 = 207, type207 = 208,
    type208 = 209, type209 = 210, type210 = 211, type211 = 212, type212 = 213, type213 = 214, type214 = 215, type215 = 216,
    type216 = 217, type217 = 218, type218 = 219, type219 = 220, type220 = 221, type221 = 222, type222 = 223, type223 = 224,
    type224 = 225, type225 = 226, type226 = 227, type227 = 228, type228 = 229, type229 = 230, type230 = 231, type231 = 232,
    type232 = 233, type233 = 234, type234 = 235, type235 = 236, type236 = 237, type237 = 238, type238 = 239, type239 = 240,
    type240 = 241, type241 = 242, type242 = 243, type243 = 244, type244 = 245, type245 = 246, type246 = 247, type247 = 248,
    // The last value is also a limit elsewhere. Adding a type250 = 251 means raising the bound of
    // 250 in ItemTypeName and in the loop of RegisterItemTypeNames; until then it would be named
    // "251" and have no registered name. The static asserts would not notice, as they check only
    // type0 and type249.
    type248 = 249, type249 = 250,
  };

  // Starts at 0 with no value for "none", so a zero-initialised state is state1.
  enum class PathChooseState : std::int32_t { state1 = 0, state2 = 1, state3 = 2 };
};

// The value's name as it appears in preference keys ("none", "type0" ... "type249");
// a value without a name is written as its decimal number.
std::string ItemTypeName(EnumClass::ItemType type);

}  // namespace Generic
