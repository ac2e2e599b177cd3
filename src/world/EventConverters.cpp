// The converters of scene event records (declared in GameFunctions.h): the event editor
// numbers conditions and results by category, sub-type and detail, the event logic by code
// and operands.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "support/ByteStream.h"
#include "world/GameFunctions.h"

namespace {

// The static inside the function is made on first use, so the lookup can be set or asked at any
// point of the program's start. Until SetTaskMarkLookup fills it, it is empty.
TTaskMarkLookup& TaskMarks() {
  static TTaskMarkLookup lookup;
  return lookup;
}

// Keeps the 16 bits and reads them as signed: 65535 becomes -1.
int16_t Signed(uint16_t value) {
  return static_cast<int16_t>(value);
}

// Drops the high byte without a range check: 300 becomes 44 and 256 becomes 0.
uint8_t Low(uint16_t value) {
  return static_cast<uint8_t>(value & 0xFF);
}

// Sub-types of condition category 8 and result category 9 as the event logic counts them.
int16_t MapCategory8(uint16_t s) {
  // The two numberings agree up to 9 and then part. Note that 12 and 13 cross over, to 16 and 15.
  // An unknown sub-type gives 0.
  if (s >= 1 && s <= 9) return Signed(s);
  switch (s) {
    case 10:
      return 13;
    case 11:
      return 14;
    case 12:
      return 16;
    case 13:
      return 15;
    case 14:
      return 17;
    case 15:
      return 19;
    case 16:
      return 20;
    default:
      return 0;
  }
}

// Sub-types 1..12 and 14..27 of result category 7.
int16_t MapResult7(uint16_t s) {
  // Slot 0 is only filler, since sub-types start at 1.
  static constexpr int16_t kFirst[] = {0, 18, 3, 19, 1, 4, 2, 5, 20, 21, 22, 23, 24};
  if (s >= 1 && s <= 12) return kFirst[s];
  // 14 becomes 26 and 27 becomes 39. Sub-type 13 would give 25, but ConvertResult handles it apart
  // and writes that 25 itself under code 19.
  return Signed(static_cast<uint16_t>(s + 12));
}

// |a - b| and a + b of file values, held to 32 bits.
int32_t Distance(int32_t a, int32_t b) {
  // The difference is taken in 64 bits, because the distance between two 32-bit values can be
  // nearly twice what the result holds. Anything larger ends at INT32_MAX.
  return static_cast<int32_t>(std::min<int64_t>(std::llabs(int64_t{a} - b), INT32_MAX));
}

int32_t Sum(int32_t a, int32_t b) {
  // Widened before adding, so that file values near the limits stop at INT32_MIN or INT32_MAX
  // instead of overflowing.
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

int16_t OneOrTwo(uint16_t v) {
  return v == 1 || v == 2 ? Signed(v) : 0;
}

// Turns one editor condition into code, K, L, M and the operands N and O. A combination without a
// case leaves `out` untouched, so the caller must pass a freshly made condition. The group fields
// and results are filled by ConvertEveToEvent.
void ConvertCondition(const TCdnData& c, TCondition& out) {
  const uint16_t s = c.SubType;
  const uint16_t d = c.Detail;
  const uint16_t v = c.Value;
  // Does not touch N and O: a case that calls neither `operand` nor `nAndO` leaves them as they
  // were.
  const auto set = [&](uint8_t code, int16_t k, uint8_t l, int16_t m) {
    out.Code = code;
    out.K = k;
    out.L = l;
    out.M = m;
  };
  const auto operand = [&] {
    out.N = c.Operator;
    out.O = c.Operand;
  };
  // For cases whose comparison is not the stored operator and operand: one of them, or both, comes
  // from another field or is fixed.
  const auto nAndO = [&](uint8_t n, uint32_t o) {
    out.N = n;
    out.O = o;
  };
  switch (c.Category) {
    case 1:
      break;
    case 2:
      if (s == 1) {
        switch (d) {
          case 1:
            set(1, Signed(v), 1, 0), operand();
            break;
          case 2:
            set(5, 0, 1, 0), operand();
            break;
          case 3:
            set(7, 0, 1, 3), operand();
            break;
          case 4:
            set(25, Signed(v), 1, 0), operand();
            break;
          case 5:
            set(26, 0, 0, 0), operand();
            break;
        }
      } else if (s == 2) {
        switch (d) {
          case 1:
          case 2:
          case 3:
          // Details 1..4 become N 5..8, and details 8 and 9 below continue with 9 and 10. The
          // value is the operand here; the stored operator is not used.
          case 4:
            set(9, 0, 1, 0), nAndO(static_cast<uint8_t>(d + 4), v);
            break;
          case 5:
            set(7, 5, 1, 0), operand();
            break;
          case 6:
            set(7, 5, 2, 0), operand();
            break;
          case 7:
            set(7, 5, 3, Signed(v)), operand();
            break;
          case 8:
          case 9:
            set(9, 0, 1, 0), nAndO(static_cast<uint8_t>(d + 1), v);
            break;
          case 10:
            set(7, 5, 4, Signed(v)), operand();
            break;
          case 11:
            set(7, 5, 5, 0), operand();
            break;
        }
      } else if (s == 3) {
        set(7, 7, Low(d), 0);
      } else if (s == 4) {
        set(7, 9, 0, 0), nAndO(c.Operator, d);
      } else if (s == 5) {
        set(7, 10, 0, 0), nAndO(c.Operator, d);
      }
      break;
    case 3:
      if (d == 3) set(3, Signed(s), 4, 0), operand();
      break;
    case 4:
      if (s == 1 && (d == 1 || d == 2)) set(8, 0, static_cast<uint8_t>(d), 0);
      break;
    case 5:
      switch (d) {
        // L is 4 for a task with a mark number and 5 for one without. The choice is fixed during
        // conversion, so the lookup must be set before events are converted.
        case 1:
          set(2, Signed(s), TaskMarkNumber(s) != 0 ? 4 : 5, OneOrTwo(v)), operand();
          break;
        case 2:
          set(2, Signed(s), 6, OneOrTwo(v));
          break;
        case 3:
          set(2, Signed(s), 9, OneOrTwo(v)), operand();
          break;
        case 4:
          set(2, Signed(s), 10, OneOrTwo(v)), operand();
          break;
        // Extra picks between L 11 and 12, anything else giving 0. Unlike its neighbours, this
        // detail passes the whole value on instead of only 1 or 2.
        case 5:
          set(2, Signed(s), c.Extra == 1 ? 11 : c.Extra == 2 ? 12 : 0, Signed(v)), operand();
          break;
        case 6:
          set(2, Signed(s), 16, OneOrTwo(v)), operand();
          break;
      }
      break;
    case 6:
      set(16, Signed(s), 0, 0);
      break;
    case 7:
      set(10, Signed(s), Low(d), 0);
      break;
    case 8:
      set(17, MapCategory8(s), 0, 0), operand();
      break;
    case 9:
      set(18, Signed(s), Low(d), 0), operand();
      break;
    case 10:
      set(4, Signed(s), 1, 0), operand();
      break;
    case 11:
      set(7, 0, 3, 0), operand();
      break;
    case 12:
      set(19, Signed(s), Low(d), Signed(v)), operand();
      break;
    case 13:
      // Sub-types 2, 3 and 4 become K 5, 6 and 7; only sub-type 1 carries the full operand.
      if (s == 1) {
        set(12, 0, 1, 0), operand();
      } else if (s == 2 || s == 3) {
        set(12, static_cast<int16_t>(s + 3), 0, 0);
      } else if (s == 4) {
        set(12, 7, 0, 0), nAndO(c.Operator, 0);
      }
      break;
    case 14:
      set(20, Signed(s), Low(d), 0), operand();
      break;
    // Here and in category 16 the roles are swapped: the detail goes to K and the sub-type, cut to
    // a byte, to L.
    case 15:
      set(21, Signed(d), Low(s), 0), operand();
      break;
    case 16:
      set(22, Signed(d), Low(s), 0), nAndO(c.Operator, 0);
      break;
    case 17:
      set(23, Signed(s), Low(d), 0), nAndO(c.Operator, v);
      break;
    case 18: {
      set(24, 0, 0, 0);
      // The first 12 packed bytes go to the block and the last two become BlockValue, low byte
      // first. As the packing puts the high byte first, a last half of 0x1234 arrives as 0x3412.
      const std::array<uint8_t, 14> packed = PackEventCondition(c.Stored);
      std::copy(packed.begin(), packed.begin() + 12, out.Block.begin());
      out.BlockValue = static_cast<uint16_t>(packed[12] | packed[13] << 8);
      break;
    }
    case 19:
      set(27, Signed(s), Low(d), 0), operand();
      break;
    case 20:
      set(28, Signed(s), Low(d), 0), nAndO(c.Operator, 0);
      break;
    case 21:
      set(29, Signed(s), 0, 0);
      break;
  }
}

// The counterpart of ConvertCondition for results: code, kind and the operands A, B, C and E. Here
// too an unlisted combination leaves `out` as it was. Flag and Order are set by the caller.
void ConvertResult(const TResultData& r, TResult& out) {
  const uint16_t s = r.SubType;
  const uint16_t d = r.Detail;
  const uint16_t v = r.Value;
  const uint16_t w = r.Extra;
  const int32_t x = r.Amount;
  const auto set = [&](uint8_t code, uint8_t kind, int16_t a, int16_t b, int32_t c, int16_t e) {
    out.Code = code;
    out.Kind = kind;
    out.A = a;
    out.B = b;
    out.C = c;
    out.E = e;
  };
  // Passes 1..50 through and replaces everything else, with 0 for code 18 and with 1 for code 19.
  const auto lowUpTo50 = [](uint16_t value, uint8_t otherwise) {
    return value >= 1 && value <= 50 ? Low(value) : otherwise;
  };
  switch (r.Category) {
    case 1:
      switch (s) {
        case 1:
          switch (d) {
            case 1:
              set(0, 1, Signed(v), 1, x, 0);
              break;
            // The sign moves into B and C holds the magnitude: -250 gives B 2 and C 250, while 250
            // gives B 1 and C 250.
            case 2:
              // The magnitude of the most negative amount does not exist; it stays as it is.
              set(0, 5, 0, x < 0 ? 2 : 1, x == INT32_MIN ? x : std::abs(x), 0);
              break;
            case 3:
            case 4:
            case 5:
            case 6: {
              // Indexed from detail 3, so detail 5 gives B 8. The skipped B 7 belongs to category
              // 12, which writes the same code and kind.
              static constexpr int16_t kB[] = {5, 6, 8, 9};
              set(0, 7, 1, kB[d - 3], x, Signed(v));
              break;
            }
            case 7:
              set(0, 1, Signed(v), 2, x, 0);
              break;
            case 8:
              set(0, 7, Signed(v), 10, x, Signed(w));
              break;
          }
          break;
        case 2:
          set(1, 7, Signed(w), Signed(v), 0, Signed(d));
          break;
        case 3:
          set(2, 7, Signed(d), 0, 0, 0);
          break;
        case 4:
          set(6, 7, 0, 0, 0, Signed(d));
          break;
        case 5:
          set(0, 12, Signed(d), 0, 0, 0);
          break;
        case 6:
          set(14, Low(d), Signed(v), 0, 0, 0);
          break;
        case 7:
          set(9, 1, 0, 1, d, Signed(v));
          break;
        case 8:
          set(18, lowUpTo50(w, 0), 0, OneOrTwo(d), x, Signed(v));
          break;
        case 9:
          set(17, 0, Signed(d), 0, x, Signed(v));
          break;
        case 10:
          set(20, Low(w), Signed(d), Signed(v), x, 0);
          break;
        case 11:
          set(23, 0, Signed(d), 0, x, 0);
          break;
      }
      break;
    case 2:
      switch (d) {
        case 1:
          set(1, 3, Signed(s), Signed(w), 0, Signed(v));
          break;
        case 2:
        case 3:
        case 5:
          set(0, 3, Signed(s), d == 2 ? 3 : d == 3 ? 4 : 5, x, Signed(v));
          break;
        case 4:
          set(9, 3, Signed(s), 2, v, Signed(w));
          break;
        case 6:
          set(6, 3, Signed(s), 0, 0, Signed(v));
          break;
        // E packs two numbers, Extra times 100 plus the low 16 bits of the amount: Extra 3 and
        // amount 25 give 325. The sum is then cut to 16 bits.
        case 7:
          set(9, 3, Signed(s), 3, v,
              static_cast<int16_t>(w * 100 + static_cast<uint16_t>(x & 0xFFFF)));
          break;
        case 8:
          set(9, 3, Signed(s), 1, v, Signed(w));
          break;
        case 9:
          // A value outside 1..3 leaves the result unset, as for an unknown detail.
          if (v >= 1 && v <= 3) set(4, 3, Signed(s), Signed(v), x, 0);
          break;
        case 10:
          if (v >= 1 && v <= 3) set(11, Low(s), Signed(d), Signed(v), w, 0);
          break;
        case 11:
          set(13, Low(v), Signed(s), Signed(w), x, 0);
          break;
      }
      break;
    case 3:
      // The sub-type itself becomes B. Sub-types 1 and 3 carry the amount and a value in which 0
      // counts as 1, 2 and 4 carry neither, and 5 raises a negative amount to 0.
      if (s == 1 || s == 3) {
        set(0, 8, Signed(d), Signed(s), x, v == 0 ? 1 : Signed(v));
      } else if (s == 2 || s == 4) {
        set(0, 8, Signed(d), Signed(s), 0, 0);
      } else if (s == 5) {
        set(0, 8, Signed(d), Signed(s), x < 0 ? 0 : x, 0);
      }
      break;
    case 4:
      if (s == 1) set(3, 0, 0, 0, 0, Signed(d));
      break;
    case 5:
      // The mark number is tested before details 2 and 3, so a task that has one gets B 1 whatever
      // its detail says.
      if (d == 1 || TaskMarkNumber(s) != 0) {
        set(0, 2, Signed(s), 1, x, Signed(v));
      } else if (d == 2) {
        set(0, 2, Signed(s), 3, 0, Signed(v));
      } else if (d == 3) {
        set(0, 2, Signed(s), w == 1 ? 6 : w == 2 ? 7 : 0, x, Signed(v));
      }
      break;
    case 7:
      if ((s >= 1 && s <= 12) || (s >= 14 && s <= 27)) {
        set(7, 7, 0, MapResult7(s), 0, 0);
      } else if (s == 13) {
        set(19, lowUpTo50(w, 1), Signed(d), 25, x, Signed(v));
      }
      break;
    case 8:
      set(5, 0, 0, Signed(s), x, 0);
      break;
    // Uses the same sub-type table as condition category 8, so a change there affects both.
    case 9:
      set(10, 7, 2, MapCategory8(s), d, Signed(v));
      break;
    case 10:
      set(10, 1, Signed(s), 0, 0, 0);
      break;
    case 11:
      if (d == 1) set(0, 4, Signed(s), 1, x, 0);
      break;
    case 12:
      if (s >= 1 && s <= 3) set(0, 7, 1, 7, d, Signed(s));
      break;
    // C counts from 0 where the file counts from 1: value 1 gives 0, and value 0 gives -1.
    case 13:
      set(0, 13, Signed(d), Signed(s), int32_t{v} - 1, 0);
      break;
    case 14:
      set(12, Low(d), Signed(s), 0, x, 0);
      break;
    case 15:
      if (s == 1) set(15, Low(d), 0, 0, x, 0);
      break;
    case 16:
      // Sub-type 5 swaps two fields against 1..4: its kind comes from the value and its E from the
      // detail.
      if (s >= 1 && s <= 4) {
        set(16, Low(d), Signed(s), 0, x, Signed(v));
      } else if (s == 5) {
        set(16, Low(v), 5, 0, x, Signed(d));
      }
      break;
    case 17:
      set(21, 0, Signed(s), Signed(d), x, 0);
      break;
    case 18:
      set(22, 0, Signed(s), Signed(d), x, Signed(v));
      break;
  }
}

}  // namespace

// Replaces the lookup for later conversions only; events converted earlier keep the codes chosen
// then. An empty lookup makes TaskMarkNumber answer 0 for every task.
void SetTaskMarkLookup(TTaskMarkLookup lookup) {
  TaskMarks() = std::move(lookup);
}

// 0 stands both for a task without a mark and for a lookup that is not set.
uint16_t TaskMarkNumber(uint16_t taskId) {
  return TaskMarks() ? TaskMarks()(taskId) : 0;
}

// Rounds up, so cells count from 1: with 20-pixel cells from origin 0, pixels 1..20 lie in cell 1,
// pixel 21 in cell 2 and pixel 0 in cell 0. Note that `top` comes before `left`.
void PixelToCell(const TPoint& point, int cellWidth, int cellHeight, TPoint& cell, int top,
                 int left) {
  // A cell size of zero or less gives cell (0, 0) instead of a division by zero.
  if (cellWidth <= 0 || cellHeight <= 0) {
    cell = TPoint{};
    return;
  }
  // Worked out in double so that the subtraction cannot overflow, and clamped before the cast
  // because converting a double outside the 32-bit range is undefined.
  const auto cellOf = [](double from, int origin, int size) {
    const double cell = std::ceil((from - origin) / size);
    return static_cast<int32_t>(std::clamp(cell, double{INT32_MIN}, double{INT32_MAX}));
  };
  cell.X = cellOf(point.X, left, cellWidth);
  cell.Y = cellOf(point.Y, top, cellHeight);
}

// Reorders parts of the 22 stored bytes into seven 16-bit halves. Bytes 8..11 and the low half of
// the word at 12 are left out.
std::array<uint8_t, 14> PackEventCondition(const std::array<uint8_t, 22>& stored) {
  TByteReader in(std::string_view(reinterpret_cast<const char*>(stored.data()), stored.size()));
  const auto word = [&](size_t at) {
    in.Seek(at);
    return in.U32();
  };
  const uint32_t w0 = word(0);
  const uint32_t w4 = word(4);
  const uint32_t w12 = word(12);
  const uint32_t w16 = word(16);
  in.Seek(20);
  const uint16_t value = in.U16();
  // The order is the packed layout, not the stored one: the value at byte 20 comes before the high
  // half of the word at 16. ConvertCondition relies on that half being last.
  const uint16_t halves[7] = {
      static_cast<uint16_t>(w0 >> 16),  static_cast<uint16_t>(w4),
      static_cast<uint16_t>(w4 >> 16),  static_cast<uint16_t>(w16),
      static_cast<uint16_t>(w12 >> 16), value,
      static_cast<uint16_t>(w16 >> 16),
  };
  std::array<uint8_t, 14> packed{};
  // Each half is written high byte first: 0x1234 in halves[2] gives packed[4] = 0x12 and packed[5]
  // = 0x34.
  for (size_t i = 0; i < 7; ++i) {
    packed[2 * i] = static_cast<uint8_t>(halves[i] >> 8);
    packed[2 * i + 1] = static_cast<uint8_t>(halves[i]);
  }
  return packed;
}

// Converts a whole event: each condition through ConvertCondition, then its results through
// ConvertResult. Conditions are appended while the count is overwritten, so `event` must come in
// without conditions. False means that a count was over its limit; the event then holds the
// entries that fit.
bool ConvertEveToEvent(const TEveData& eve, TEvent& event) {
  event.EventId = eve.EventId;
  event.ClickFlag = (eve.Flags & 1) != 0;
  event.OpenFlag = (eve.Flags & 2) != 0;
  event.Flag4 = (eve.Flags & 4) != 0;
  event.Flag8 = (eve.Flags & 8) != 0;
  bool whole = eve.ConditionCount <= kMaxEventConditions;
  const int conditions = std::min<int>(eve.ConditionCount, kMaxEventConditions);
  event.ConditionCount = static_cast<uint8_t>(conditions);
  uint8_t lastGroup = 0;
  for (int i = 1; i <= conditions; ++i) {
    // The stored lists count from 1 and the event's from 0, so stored condition 1 becomes
    // Conditions[0].
    const TCdnData& c = eve.Conditions[static_cast<size_t>(i)];
    TCondition& condition = event.Conditions.emplace_back();
    condition.Group = c.Group;
    condition.ConditionGroup = c.Group;
    condition.StartsGroup = 1;
    ConvertCondition(c, condition);
    // A condition that opens no group joins the last one opened: group 3 marked new, followed by
    // group 5 unmarked, gives both ConditionGroup 3. Group still keeps the stored 5. Before any
    // group was opened the number is 0.
    if (c.NewGroup != 0) {
      lastGroup = c.Group;
      condition.StartsGroup = c.NewGroup;
    } else {
      condition.ConditionGroup = lastGroup;
      condition.StartsGroup = 0;
    }
    whole = whole && c.ResultCount <= kMaxConditionResults;
    const int results = std::min<int>(c.ResultCount, kMaxConditionResults);
    condition.ResultCount = static_cast<uint8_t>(results);
    for (int j = 1; j <= results; ++j) {
      const TResultData& r = c.Results[static_cast<size_t>(j)];
      TResult& result = condition.Results.emplace_back();
      result.Flag = r.Flag;
      result.Order = r.Order;
      ConvertResult(r, result);
    }
  }
  return whole;
}

// Fills a role from a scene's NPC record and may correct the record's speed, which is why `npc` is
// not const. False has two meanings: too many path points stop the work halfway, too many linked
// events only shorten that list.
bool ConvertNpcToRole(TRe_Npc& npc, TRole& role, bool showAll) {
  role.PartId = static_cast<uint8_t>(npc.Id);
  role.NpcId = npc.NpcId;
  role.Value1 = npc.Value1;
  role.Value2 = npc.Value2;
  role.Name = npc.Name;

  switch (npc.MoveCode) {
    case 2:
      role.MoveKind = 4;
      break;
    case 3:
      role.MoveKind = 3;
      break;
    case 4:
      role.MoveKind = 5;
      break;
    case 5:
      role.MoveKind = 6;
      break;
    default:
      role.MoveKind = 1;
      break;
  }

  bool whole = npc.PointCount <= kMaxNpcPathPoints;
  const int points = std::min<int>(npc.PointCount, kMaxNpcPathPoints);
  role.PointCount = static_cast<uint8_t>(points);
  // Point 0 is the NPC's own position; the path's points follow from 1.
  role.Points[0] = TRe_NpcPoint{npc.X, npc.Y, 0};
  // Only move kinds 4 and 6 keep a value for each point. For the others the points get 0 and the
  // first point's value, cut to 16 bits, goes to FirstPointValue.
  const bool waits = role.MoveKind == 4 || role.MoveKind == 6;
  for (int i = 1; i <= points; ++i) {
    const TRe_NpcPoint& p = npc.Points[static_cast<size_t>(i)];
    role.Points[static_cast<size_t>(i)] = TRe_NpcPoint{p.X, p.Y, waits ? p.Value : 0};
  }
  if (!waits) role.FirstPointValue = static_cast<uint16_t>(npc.Points[1].Value & 0xFFFF);
  // For kind 3 the two points are offsets from the NPC to opposite corners of a rectangle. An NPC
  // at (400, 300) with points (-60, -40) and (60, 40) starts at (340, 260) with a width of 120 and
  // a height of 80. No path points remain.
  if (role.MoveKind == 3) {
    const TRe_NpcPoint& p1 = npc.Points[1];
    const TRe_NpcPoint& p2 = npc.Points[2];
    role.PointCount = 0;
    role.Points[0] = TRe_NpcPoint{Sum(npc.X, p1.X), Sum(npc.Y, p1.Y), 0};
    role.WanderWidth = Distance(p1.X, p2.X);
    role.WanderHeight = Distance(p1.Y, p2.Y);
  }
  // Stops only here, so the role already has its identity, name and path but nothing of what
  // follows.
  if (!whole) return false;

  role.MotionCode = npc.MotionCode == 1 ? 3 : npc.MotionCode == 2 ? 2 : 1;
  role.MotionSpare = 0;

  // Also written back to the record, so later readers of `npc` see the corrected speed.
  if (npc.Speed == 0 || npc.Speed > 10) npc.Speed = 2;
  role.Speed = npc.Speed;

  // The role counts directions the other way round: 1 stays at 0, 2 becomes 7 and 8 becomes 1.
  static constexpr uint8_t kFacing[] = {0, 0, 7, 6, 5, 4, 3, 2, 1};
  role.Facing = npc.Facing >= 1 && npc.Facing <= 8 ? kFacing[npc.Facing] : 0;

  role.X = npc.X;
  role.Y = npc.Y;
  TPoint cell;
  // The lower bounds keep the differences from going negative. An NPC at (410, 300) gives 390 and
  // 220, so cell (20, 11); the area of 3 x 4 cells then starts one further each way, at (21, 12).
  PixelToCell(TPoint{std::max(npc.X, 20) - 20, std::max(npc.Y, 80) - 80}, 20, 20, cell, 0, 0);
  role.AreaLeft = cell.X + 1;
  role.AreaTop = cell.Y + 1;
  role.AreaWidth = 3;
  role.AreaHeight = 4;
  role.AnchorX = cell.X;
  role.AnchorY = cell.Y;

  // Shown and Hidden are exact opposites; `showAll` overrides the record's first flag in both.
  role.Shown = (npc.Flags & 1) != 0 || showAll;
  role.Hidden = (npc.Flags & 1) == 0 && !showAll;
  role.ThirdSwitch = (npc.Flags & 2) != 0;

  const bool clickArea = role.MoveKind == 5 || role.MoveKind == 6;
  role.ClickHalfWidth = clickArea ? npc.ClickHalfWidth : 0;
  role.ClickHalfHeight = clickArea ? npc.ClickHalfHeight : 0;
  role.FirstBlock.fill(0);
  role.SecondBlock.fill(0);
  role.SecondSpeed = role.Speed;

  role.Numbers.fill(0);
  role.NumberCount = 0;
  // Every number sits in the slot of its own value, and NumberCount counts the filled slots. With
  // only the second option set, slots 1..16 stay 0, so the count is not the last used index.
  const auto number = [&](int first, int last) {
    for (int n = first; n <= last; ++n)
      role.Numbers[static_cast<size_t>(n)] = static_cast<uint8_t>(n);
    role.NumberCount = static_cast<uint8_t>(role.NumberCount + last - first + 1);
  };
  if ((npc.Options & 1) != 0) number(1, 16);
  if ((npc.Options & 2) != 0) number(17, kNpcNumberListSize);

  whole = npc.LinkedCount <= kMaxNpcLinkedEvents;
  role.LinkedCount = static_cast<uint8_t>(std::min<int>(npc.LinkedCount, kMaxNpcLinkedEvents));
  for (int i = 1; i <= role.LinkedCount; ++i)
    role.LinkedEvents[static_cast<size_t>(i)] = npc.LinkedEvents[static_cast<size_t>(i)];
  role.NodeCount = 0;
  // Nodes keep their index and those with a zero second element are skipped, so NodeCount can be
  // smaller than the highest index in use. Skipped slots of the role are not cleared.
  for (int i = 1; i <= kMaxNpcParamNodes; ++i) {
    const auto& node = npc.Nodes[static_cast<size_t>(i)];
    if (node[1] == 0) continue;
    role.Nodes[static_cast<size_t>(i)] = node;
    ++role.NodeCount;
  }
  // The head's second list: the item categories an NPC that buys accepts.
  role.CategoryCount = static_cast<uint8_t>(std::min<int>(npc.SecondCount, kMaxPartLists));
  // A list longer than kMaxPartLists is shortened without making the result false.
  for (int i = 1; i <= role.CategoryCount; ++i)
    role.Categories[static_cast<size_t>(i)] = npc.SecondList[static_cast<size_t>(i)];
  role.SignNumber = npc.SignNumber;
  role.TailValue = npc.TailValue;
  return whole;
}
