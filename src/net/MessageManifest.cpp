/*
 * Holds the catalogue of message codes in both directions, requests and server messages, and
 * checks it against what a TFConnect has registered. CheckManifest compares the two code tables
 * with the registered builders and handlers, and reports gaps on either side without looking at
 * families. The family checks divide the same tables among named families: a family owns whole
 * majors, single codes, or both, and a single code claimed by one family is removed from whichever
 * family owns its major. These claims are gathered over the full family list before a family is
 * counted, so table order does not matter. Matching on both paths goes through Covers, where
 * kWholeMajor acts as a wildcard.
 */
#include "net/MessageManifest.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

// Requests, by the major and sub-code that the builder is called with.
const TManifestMajor kRequestManifest[] = {
    {0, {kWholeMajor}},
    {2, {1, 2, 3, 4, 5, 6, 7}},
    {5, {6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17}},
    {6, {kWholeMajor}},
    {7, {kWholeMajor}},
    {8, {1, 2}},
    {9, {1, 2}},
    {10, {1, 2, 3, 4, 5}},
    {11, {0, 1, 2, 3, 250}},
    {12, {1}},
    {13, {1, 3, 4, 5, 6, 7, 8, 9, 10}},
    {14, {1, 2, 3, 4, 5, 6}},
    {15, {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    {16, {1, 3, 4}},
    {18, {1}},
    {19, {1, 2, 4}},
    {20, {1, 2, 3, 4, 6, 9}},
    {21, {1, 2}},
    {22, {1}},
    {23,
     {1,   2,   3,   4,   10,  11,  12,  13,  14,  15,  16,  17,  18,  19,  20,  30,  31,  32,
      33,  34,  35,  38,  39,  40,  41,  42,  43,  44,  51,  52,  53,  54,  55,  56,  60,  61,
      62,  63,  65,  66,  67,  68,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,
      83,  84,  85,  86,  88,  89,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99,  103, 104,
      105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 117, 118, 119, 120, 121, 123, 124, 125,
      126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 179, 181, 182, 183, 184, 185}},
    {24, {1, 2, 3, 4, 5, 6}},
    {25, {1, 2, 3, 10, 11, 12, 20, 21, 31, 40, 41, 42}},
    {26, {1, 2, 3, 4}},
    {27, {1, 2, 4}},
    {28, {1}},
    {29, {1, 2, 3, 4, 5}},
    {30, {1, 2, 3, 4, 5}},
    {31, {1, 2, 3, 4}},
    {32, {1, 2, 3, 4}},
    {33, {1, 2, 3, 4, 5, 6}},
    {34, {1, 2}},
    {35, {1, 2, 3, 5, 6, 7, 8, 9, 10}},
    {36, {1, 2}},
    {39, {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 50, 51, 52, 53}},
    {40, {1}},
    {43, {1, 2, 3, 4}},
    {44, {1}},
    {45, {1, 2, 4, 6, 8, 9, 11, 12}},
    {50, {1, 2}},
    {51, {1}},
    {55, {1}},
    {57, {1, 6, 8, 9, 10, 11, 12}},
    {59, {1}},
    {60, {1, 2}},
    {61, {1}},
    {62, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 21, 22, 23, 24,
          25, 26, 31, 32, 33, 34, 35, 36, 41, 42, 43, 44, 45, 46, 47, 48, 49,
          50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66}},
    {63, {0, 2, 3, 4, 5}},
    {64, {1, 2, 3, 4}},
    {65, {1, 2, 3, 4, 11, 12}},
    {66, {11}},
    {67, {1}},
    {68, {1, 2, 3}},
    {69, {kWholeMajor}},
    {70, {3, 4, 7}},
    {71, {6, 7, 8, 9, 10, 11, 12, 14, 16, 19, 20, 21, 22}},
    {72, {1, 2, 3}},
    {74, {1, 2, 3, 4}},
    {75, {1, 3, 4, 5}},
    {76, {kWholeMajor}},
    {77, {kWholeMajor}},
    {78, {kWholeMajor}},
    {79, {1, 2}},
    {80, {1, 2, 3}},
    {81, {1}},
    {82, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {84, {1}},
    {85, {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 13}},
    {86, {2}},
    {87, {2}},
    {89, {0, 1}},
    {90, {1}},
    {91, {1}},
    {92, {kWholeMajor}},
    {104, {1}},
    {105, {1}},
    {183, {1, 2, 7, 8, 9, 11, 12, 17}},
    {184, {1}},
    {186, {1, 4, 5, 8, 9, 10}},
    {191, {4}},
    {199, {1, 3}},
};

// Server messages, by the major and the sub-code at position 1 of the rest.
const TManifestMajor kHandlerManifest[] = {
    {0, {kWholeMajor}},
    {1, {1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 31, 32}},
    {2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16}},
    {3, {kWholeMajor}},
    {4, {kWholeMajor}},
    {5, {0,  1,  2,  3,  4,  5,  6,  8,  10, 11, 12, 13, 14, 15, 16,
         17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 29, 30, 42}},
    {6, {1, 2, 3}},
    {7, {kWholeMajor}},
    {8, {1, 2, 3}},
    {9, {3}},
    {10, {1, 2, 3, 4, 5, 6, 7}},
    {11, {0, 1, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 250, 251}},
    {12, {kWholeMajor}},
    {13, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    {14, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    {15, {1,  2,  4,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
          17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28}},
    {16, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
          15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 32}},
    {19, {1, 2, 4, 6, 7}},
    {20, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
          23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44,
          45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 60, 61, 62, 63, 64, 65}},
    {21, {1, 2, 3}},
    {22, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    {23, {2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  15,  16,  17,  18,  19,  20,
          21,  22,  23,  24,  25,  26,  27,  28,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,
          40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,
          58,  59,  60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,  73,  74,  75,  76,
          77,  78,  79,  80,  81,  82,  100, 101, 102, 103, 104, 105, 106, 107, 108, 110, 111, 112,
          113, 114, 115, 116, 117, 119, 120, 121, 122, 123, 130, 131, 132, 133, 134, 135, 136, 137,
          138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 150, 151, 152, 153, 154, 155, 156,
          157, 158, 159, 160, 161, 162, 163, 165, 166, 168, 169, 179, 200, 201, 202, 203, 204, 205,
          206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221}},
    {24, {1, 2, 3, 4, 5, 6, 7}},
    {25, {1, 2, 3, 10, 11, 12, 20, 21, 22, 23, 24, 31, 32, 33, 34, 40, 41, 42, 43, 44}},
    {26, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {27, {1, 2, 3, 4, 5, 7}},
    {29, {1, 2, 3, 4, 5, 6, 7, 8}},
    {30, {1, 2, 3, 4, 5, 6, 7, 8, 10}},
    {31, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    {32, {1, 2, 3}},
    {33, {1, 2}},
    {34, {1, 2}},
    {35, {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
    {36, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {37, {1, 2, 3, 4, 5, 6, 7, 8}},
    {38, {1}},
    {39, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
          17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32,
          33, 34, 40, 50, 51, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63}},
    {40, {1}},
    {41, {1}},
    {43, {1, 2, 3, 4, 5, 6}},
    {44, {1, 2}},
    {45, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
          16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}},
    {50, {1, 2, 3, 4, 5, 6}},
    {51, {1, 2}},
    {52, {1}},
    {53, {1, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {54, {kWholeMajor}},
    {55, {1, 2}},
    {56, {kWholeMajor}},
    {57, {1, 2, 3, 8, 9, 10, 11, 12}},
    {58, {1}},
    {59, {1, 2, 3}},
    {60, {1, 2, 3, 4}},
    {61, {1, 2, 3, 4, 5, 7, 8, 9, 10}},
    {62,
     {1,  2,  3,  4,  5,  7,  10, 11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 24, 25, 31, 32, 33, 34,
      41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 255}},
    {63, {1, 2}},
    {64, {kWholeMajor, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    {65, {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14}},
    {66, {1, 2, 11, 12, 13, 14, 15, 16}},
    {67, {2, 3, 4, 5}},
    {68, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {69, {1, 2, 3}},
    {70, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    {71, {6, 7, 8, 9, 10, 11, 12, 14, 16, 19, 20, 21, 22}},
    {72, {kWholeMajor}},
    {74, {1, 2, 3}},
    {75, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {76, {kWholeMajor, 1, 2, 3}},
    {77, {1, 2, 3}},
    {78, {1}},
    {79, {1, 2}},
    {80, {1, 2, 3, 4, 5, 6, 7, 8}},
    {81, {1, 2, 3, 4}},
    {82, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    {83, {1, 2, 3, 4, 5, 6}},
    {84, {1, 2, 3, 4, 5}},
    {85, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 20}},
    {86, {1, 2, 3}},
    {87, {1, 2, 3}},
    {88, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {89, {1}},
    {90, {0, 1, 2}},
    {91, {2}},
    {92, {kWholeMajor}},
    {104, {1, 2}},
    {105, {1, 2}},
    {107, {1}},
    {183, {kWholeMajor, 1, 2, 3, 5, 7, 8, 10, 11, 12, 13, 17, 18, 26, 28, 29}},
    {184, {2, 3}},
    {186, {kWholeMajor, 2, 3, 6, 9, 10, 11, 12, 13, 14, 15, 16}},
    {199, {1, 2, 3, 4, 6, 7, 10, 11, 12, 13, 14}},
};

// The families of the catalogue. A family's issue sets `built` when it installs the family.
const TManifestFamily kFamilies[] = {
    {"session open and disconnect", true, {0}, {}, {}, {{1, 9}, {1, 11}, {1, 12}}, {{23, 54}}},
    {"login notices", true, {1}},
    {"login, account name and password change",
     true,
     {},
     {},
     {},
     {{1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 10}, {63, 1}, {63, 2}, {35, 1}},
     {{63, 4}, {63, 5}, {35, 1}}},
    {"server status", true, {54}},
    {"chat", true, {2}, {}, {}, {{89, 1}}, {{23, 77}}},
    {"player appearance", true, {3}},
    {"presence and state", true, {4, 5}},
    {"movement, warp and attributes", true, {6, 7, 8}},
    {"figure attributes", true, {}, {}, {}, {{8, 1}, {8, 2}}},
    {"ability points", true, {}, {}, {}, {}, {{8, 1}}},
    {"walking", true, {}, {}, {}, {{6, 1}, {6, 2}, {6, 3}}, {{6, kWholeMajor}}},
    {"scene presence and warps",
     true,
     {},
     {},
     {},
     {{4, kWholeMajor}, {5, 4}, {5, 6}, {5, 26}, {7, kWholeMajor}},
     {{92, kWholeMajor}}},
    {"character creation", true, {9}},
    {"character selection",
     true,
     {},
     {},
     {},
     {{1, 3}, {35, 2}},
     {{63, 0}, {63, 2}, {63, 3}, {35, 2}}},
    {"names, titles and personal data", true, {10}},
    {"fight entry and fight state", true, {11}, {}, {}, {{22, 4}}, {{19, 2}}},
    {"scene change", true, {12}},
    {"team", true, {13}, {}, {}, {{22, 1}}, {{15, 4}}},
    // Mail: the friend and organisation mails (39/4 and 39/5 taken from the organisations)
    // and the friend statuses; the home mailbox's 14/6 and 14/16 are a family of their own.
    {"friends and mail", true, {14}, {}, {}, {{39, 5}}, {{39, 4}}},
    {"home mailbox", true, {}, {}, {}, {{14, 16}}, {{14, 6}}},
    {"friends",
     true,
     {},
     {},
     {},
     {{14, 2},
      {14, 3},
      {14, 4},
      {14, 5},
      {14, 6},
      {14, 7},
      {14, 8},
      {14, 10},
      {14, 11},
      {14, 12},
      {14, 13},
      {14, 14},
      {14, 15},
      {23, 80}},
     {{14, 2}, {14, 3}, {14, 4}, {14, 5}, {5, 7}, {23, 90}}},
    {"pets and vehicles", true, {15}},
    {"questions and GM", true, {16}},
    // The rename request 18/1 is left out: nothing in the game opens its window.
    {"pet rename", true, {18}, {}, {}, {}, {}, {{18, 1}}},
    {"fighting pets", true, {19}},
    {"riding and following pet requests", true, {}, {}, {}, {}, {{15, 5}, {15, 11}, {15, 12}}},
    {"team panel's pet requests", true, {}, {}, {}, {}, {{15, 2}, {15, 6}}},
    {"scene events", true, {20}},
    {"point refill", true, {21}},
    {"map NPC states", true, {22}},
    {"map NPC moves, visibility and actions",
     true,
     {},
     {},
     {},
     {{22, 2}, {22, 3}, {22, 5}, {22, 6}, {22, 8}, {22, 9}, {22, 10}, {22, 11}}},
    {"bag, ground items, equipment, stalls, states and item services", true, {23}},
    {"utensil notices and the apron entry", true, {}, {}, {}, {{23, 71}, {23, 120}, {23, 144}}},
    {"bag and item stores", true, {}, {}, {}, {{23, 5},   {23, 6},  {23, 7},  {23, 8},  {23, 15},
                                               {23, 26},  {23, 36}, {23, 43}, {23, 44}, {23, 45},
                                               {23, 47},  {23, 48}, {23, 49}, {23, 50}, {23, 52},
                                               {23, 60},  {23, 61}, {23, 62}, {23, 68}, {23, 100},
                                               {23, 101}, {23, 140}}},
    {"equipment",
     true,
     {},
     {},
     {},
     {{5, 0},
      {23, 11},
      {23, 12},
      {23, 16},
      {23, 17},
      {23, 19},
      {23, 20},
      {23, 21},
      {23, 22},
      {23, 23},
      {23, 24},
      {23, 27},
      {23, 28},
      {23, 35},
      {23, 51}},
     {{23, 11}, {23, 12}, {23, 13}, {23, 17}, {23, 18}, {23, 19}}},
    {"bag operations",
     true,
     {},
     {},
     {},
     {{23, 9}, {23, 10}, {23, 212}},
     {{23, 3}, {23, 10}, {23, 15}, {23, 82}, {23, 96}, {23, 107}, {23, 124}}},
    {"item use rules",
     true,
     {},
     {},
     {},
     {},
     {{23, 74},
      {23, 75},
      {23, 76},
      {23, 83},
      {23, 85},
      {23, 108},
      {23, 119},
      {23, 120},
      {23, 128},
      {23, 136},
      {23, 181},
      {32, 4},
      {62, 34},
      {62, 50}}},
    {"ground items",
     true,
     {},
     {},
     {},
     {{23, 2}, {23, 3}, {23, 4}, {23, 18}, {23, 25}},
     {{23, 2}, {23, 32}, {23, 62}, {23, 67}}},
    {"warehouse requests", true, {}, {}, {}, {}, {{62, 7}, {62, 8}, {62, 9}}},
    {"task marks and counters", true, {24}, {}, {}, {}, {{23, 129}}},
    {"player trade and express", true, {25}},
    {"money and bank", true, {26, 29}},
    {"money amounts",
     true,
     {},
     {},
     {},
     {{26, 1}, {26, 2}, {26, 3}, {26, 4}, {29, 1}, {29, 2}, {29, 3}, {29, 4}}},
    {"NPC shops", true, {27}, {}, {}, {{1, 13}}},
    {"money services",
     true,
     {},
     {},
     {},
     {{26, 8},
      {26, 9},
      {26, 10},
      {26, 11},
      {29, 5},
      {29, 7},
      {29, 8},
      {23, 165},
      {23, 200},
      {23, 201},
      {23, 202}},
     {{29, 1}, {29, 2}, {29, 3}, {29, 4}, {29, 5}, {23, 109}, {62, 60}}},
    {"NPC boxes", true, {}, {}, {}, {{25, 33}}, {{26, 1}, {26, 2}, {25, 31}}},
    {"skill raise", true, {28}},
    {"item bank requests", true, {}, {30}},
    {"item bank", true, {}, {}, {30}, {{29, 6}}},
    {"inn rest and pet inn", true, {31}},
    {"emotions and poses", true, {32}},
    {"poses", true, {}, {}, {}, {{32, 2}}, {{32, 2}, {32, 3}}},
    {"entry signs", true, {}, {}, {}, {{22, 12}}},
    {"figure lights, emotions and states",
     true,
     {},
     {},
     {},
     {{5, 29}, {5, 30}, {32, 1}, {32, 3}, {22, 7}, {23, 38}, {23, 148}}},
    {"switches, points, billing and hot keys", true, {33, 34, 40}},
    {"options window's return, leave and server move",
     true,
     {},
     {},
     {},
     {{87, 1}, {87, 2}},
     {{5, 8}, {5, 17}, {13, 4}, {23, 52}}},
    {"account, payment and adventurers", true, {35}},
    {"trade safety lock",
     true,
     {},
     {},
     {},
     {{105, 1}, {105, 2}, {35, 5}},
     {{105, 1}, {35, 5}, {35, 6}, {35, 7}, {35, 8}}},
    {"automatic potions", true, {}, {}, {}, {}, {{23, 81}}},
    {"auto-play", true, {}, {}, {}, {{23, 78}, {23, 79}}, {{23, 78}, {23, 79}}},
    {"announcements, leave-word board and rankings", true, {36}},
    {"arena values, livelihood, recipes and pet rebirth", true, {37, 38, 41, 44}},
    {"organisations", true, {39}},
    {"alliances", true, {43}},
    {"marriage", true, {45}, {}, {}, {{23, 209}}, {{23, 118}}},
    {"fight commands and battle events", true, {50, 51, 52, 53}},
    {"accounts, role selection and server transfer", true, {55, 56, 63}, {}, {87}},
    {"mini-game start, end and event games", true, {57}},
    {"table games", true, {58, 59, 60, 61}},
    {"home utensils", true, {62}},
    {"house music request", true, {}, {}, {}, {}, {{62, 61}}},
    {"home stores: goods, storage, beds and the warehouse",
     true,
     {},
     {},
     {},
     {{62, 7},  {62, 10}, {62, 11}, {62, 12}, {62, 13}, {62, 50}, {62, 21}, {62, 22},
      {62, 24}, {62, 25}, {62, 31}, {62, 32}, {62, 33}, {62, 34}, {62, 41}, {62, 42},
      {62, 43}, {62, 44}, {62, 47}, {62, 48}, {62, 51}, {62, 54}, {62, 55}, {62, 57}},
     {{62, 41}, {62, 42}, {62, 43}, {62, 44}, {62, 52}, {5, 9}, {5, 10}, {5, 11}, {5, 12}}},
    {"home stalls: price, buy, vending, capsule and stall-case windows",
     true,
     {},
     {},
     {},
     {{62, 58}},
     {{62, 21}, {62, 24}, {62, 31}, {62, 32}, {62, 33}, {62, 35}, {62, 36}, {62, 58}}},
    {"utensil use requests", true, {}, {}, {}, {}, {{23, 71}, {23, 80}, {23, 99}}},
    {"household windows: doorplate, blackboard, portrait frames and fish bowl",
     true,
     {},
     {},
     {},
     {{62, 62}, {23, 160}},
     {{62, 45}, {62, 46}, {62, 66}, {23, 97}, {23, 98}}},
    {"making, tents, pillars, blackboards and floor items", true, {64, 65, 72, 81}},
    {"home making, house state and utensil services",
     true,
     {},
     {},
     {},
     {{64, 1},
      {64, 2},
      {64, 3},
      {64, 4},
      {64, 5},
      {64, 6},
      {64, 7},
      {64, 8},
      {64, 9},
      {64, 10},
      {64, 11},
      {64, 12},
      {64, 13},
      {64, 14},
      {64, 15},
      {65, 7},
      {65, 12},
      {62, 59}},
     {{64, 2}, {64, 3}, {64, 4}, {65, 3}, {65, 4}, {62, 53}, {62, 54}}},
    // The calculator's request 78 is left out: only its request names the window that sends it.
    {"world gadgets, partners and effects",
     true,
     {66, 67, 69, 74, 78, 83, 92},
     {},
     {},
     {},
     {},
     {{78, kWholeMajor}}},
    {"shops and paid services", true, {76, 104, 105, 191}, {87, 90}, {88}},
    // Lost property, the paid extra bag and the web sale.
    {"paid storage services",
     true,
     {68, 86},
     {},
     {},
     {{23, 63}, {23, 64}, {23, 65}, {23, 67}},
     {{23, 40}, {23, 41}, {23, 42}, {23, 43}, {23, 44}, {26, 3}, {26, 4}}},
    // The top-up, payment choice, cafe number, exchange code, adventure rewards, gift cards and
    // the mobile shop (its purchase unreachable while the shop is switched off).
    {"paid services",
     true,
     {},
     {},
     {},
     {{1, 14},
      {23, 108},
      {35, 3},
      {35, 6},
      {35, 11},
      {35, 14},
      {35, 20},
      {55, 1},
      {55, 2},
      {88, 1},
      {88, 2},
      {88, 3},
      {88, 4},
      {88, 5},
      {88, 6},
      {88, 7},
      {88, 8},
      {88, 9},
      {104, 2}},
     {{23, 133},
      {23, 183},
      {23, 184},
      {23, 185},
      {35, 3},
      {35, 9},
      {35, 10},
      {55, 1},
      {87, 2},
      {90, 1},
      {191, 4}}},
    {"item mall", true, {75}},
    {"sieges, arenas, rankings and cooperative battles", true, {70, 77, 84, 183, 186}},
    {"prize machines", true, {71}},
    {"character services", true, {79, 80, 91, 107, 184}},
    // The members' on-line states (39/61) are the organisation pages'.
    {"notice boards", true, {82}, {}, {}, {{39, 61}}},
    {"instance missions and activities", true, {85, 89}, {}, {90}, {{104, 1}}, {{104, 1}}},
    {"GM tools", true, {199}},
    {"listed players' arena values and home servers",
     true,
     {},
     {},
     {},
     {{37, 1}, {37, 2}, {37, 4}, {37, 6}, {87, 3}}},
    {"other players leaving, their equipment and status",
     true,
     {},
     {},
     {},
     {{1, 1}, {5, 1}, {5, 2}, {5, 8}}},
    {"equipment of other players' pets", true, {}, {}, {}, {{23, 69}, {23, 70}, {23, 220}}},
    {"follower pets",
     true,
     {},
     {},
     {},
     {{15, 1},
      {15, 2},
      {15, 4},
      {15, 7},
      {15, 8},
      {15, 9},
      {15, 21},
      {15, 24},
      {15, 25},
      {15, 26},
      {15, 27},
      {15, 28}}},
    {"pet inn",
     true,
     {},
     {},
     {},
     {{31, 3},
      {31, 4},
      {31, 5},
      {31, 6},
      {31, 7},
      {31, 8},
      {31, 11},
      {31, 12},
      {31, 13},
      {31, 14},
      {31, 15}},
     {{31, 2}, {31, 3}, {31, 4}}},
    {"pet egg and item notices",
     true,
     {},
     {},
     {},
     {{83, 1}, {83, 2}, {83, 3}, {83, 4}, {83, 5}, {83, 6}}},
    {"pet cage", true, {}, {}, {}, {}, {{23, 182}}},
    {"prize exchange, forgotten skills and knock-away notices",
     true,
     {},
     {},
     {},
     {{67, 2}, {67, 3}, {67, 4}, {67, 5}, {78, 1}}},
    {"partner revival",
     true,
     {},
     {},
     {},
     {{66, 11}, {66, 12}, {66, 13}, {66, 14}, {66, 15}, {66, 16}},
     {{66, 11}}},
    {"server-wide notices",
     true,
     {},
     {},
     {},
     {{23, 57},
      {25, 31},
      {25, 32},
      {35, 13},
      {37, 3},
      {37, 5},
      {61, 10},
      {69, 1},
      {69, 2},
      {69, 3}}},
    {"timed effects, buffs and state notices",
     true,
     {},
     {},
     {},
     {{5, 14},   {5, 15},   {5, 16},   {5, 17},   {5, 21},   {5, 22},   {5, 25},
      {23, 37},  {5, 27},   {5, 42},   {23, 106}, {23, 119}, {23, 135}, {23, 136},
      {23, 141}, {23, 142}, {23, 203}, {23, 204}, {23, 221}, {35, 12},  {35, 15},
      {35, 16},  {35, 17},  {35, 18},  {35, 19},  {66, 1},   {66, 2},   {74, 3}},
     {{23, 111}}},
    {"equipment service windows",
     true,
     {},
     {},
     {},
     {{23, 143}, {23, 150}, {23, 208}, {23, 105}, {23, 107}, {23, 205}, {23, 210}},
     {{23, 86}, {23, 125}, {23, 137}, {23, 105}, {23, 112}, {23, 121}}},
    {"compound window and item making",
     true,
     {},
     {},
     {},
     {{23, 13}, {23, 77}},
     {{23, 14}, {64, 1}}},
    {"server-fed figure data, transformations and countdowns",
     true,
     {},
     {},
     {},
     {{5, 5},    {5, 12},   {5, 13},   {5, 19},   {5, 20},   {5, 24},   {23, 116},
      {23, 130}, {23, 131}, {23, 132}, {23, 145}, {23, 151}, {23, 162}, {92, kWholeMajor},
      {37, 7},   {37, 8},   {1, 31},   {1, 32},   {8, 3},    {41, 1}}},
    {"vehicles in the scene",
     true,
     {},
     {},
     {},
     {{15, 10},
      {15, 11},
      {15, 12},
      {15, 13},
      {15, 14},
      {15, 15},
      {15, 16},
      {15, 17},
      {15, 18},
      {15, 22},
      {15, 23},
      {23, 102},
      {23, 115}},
     {{15, 7}, {15, 8}, {15, 9}, {15, 10}, {15, 13}, {15, 14}}},
    {"figure level-ups, careers and stalls",
     true,
     {},
     {},
     {},
     {{5, 10}, {5, 18}, {5, 23}, {23, 30}, {23, 31}, {23, 32}, {23, 110}, {23, 111}, {23, 112}}},
    {"player work, auto-walk and small player messages",
     true,
     {},
     {},
     {},
     {{23, 39},  {23, 40},  {23, 53},  {23, 55},  {23, 56}, {23, 66}, {23, 103},
      {23, 122}, {23, 123}, {23, 137}, {23, 138}, {26, 5},  {26, 6},  {26, 7},
      {38, 1},   {39, 53},  {39, 56},  {45, 13},  {45, 14}, {45, 15}, {79, 1}},
     {{39, 50}, {39, 51}, {77, kWholeMajor}, {23, 110}, {23, 113}}},
    {"hot-key uses", true, {}, {}, {}, {}, {{23, 20}}},
    {"fireworks and hot springs", true, {}, {}, {}, {{23, 117}, {23, 121}}, {{23, 51}, {23, 117}}},
    {"the player's status record", true, {}, {}, {}, {{5, 3}}},
    {"retired item ids and scene lights", true, {}, {}, {}, {{23, 42}, {23, 54}}},
    {"fishing casts and gathering clicks", true, {}, {}, {}, {}, {{23, 53}, {23, 73}}},
    {"utensil seats",
     true,
     {},
     {},
     {},
     {{23, 73}, {23, 74}, {23, 76}},
     {{23, 55}, {23, 56}, {23, 72}}},
    {"fight end countdown, recent skills and level-up cheers",
     true,
     {},
     {},
     {},
     {{81, 3}, {51, 2}, {5, 11}, {50, 5}}},
    {"pet forage", true, {}, {}, {}, {{23, 146}, {23, 147}, {23, 152}}, {{23, 88}, {23, 91}}},
    {"express notices and developer item windows",
     true,
     {},
     {},
     {},
     {{25, 20}, {25, 22}, {25, 23}, {25, 24}, {23, 82}},
     {{23, 4}}},
    {"player trade",
     true,
     {},
     {},
     {},
     {{25, 1},
      {25, 2},
      {25, 3},
      {25, 10},
      {25, 11},
      {25, 12},
      {25, 40},
      {25, 41},
      {25, 42},
      {25, 43},
      {25, 44}},
     {{25, 1}, {25, 2}, {25, 3}, {25, 10}, {25, 11}, {25, 12}, {25, 40}, {25, 41}, {25, 42}}},
    {"item stalls",
     true,
     {},
     {},
     {},
     {{23, 33}, {23, 34}, {23, 58}, {23, 59}, {23, 139}},
     {{23, 16}, {23, 30}, {23, 31}, {23, 33}, {23, 39}}},
    {"pet rebirth window", true, {}, {}, {}, {{44, 1}, {44, 2}}, {{44, 1}}},
    {"pet career change", true, {}, {}, {}, {{23, 211}}, {{23, 123}, {23, 135}}},
    {"fight outcome window", true, {}, {}, {}, {}, {{23, 106}}},
    {"debug menu requests", true, {}, {}, {}, {}, {{8, 2}, {67, 1}, {23, 1}}},
    {"star sky", true, {}, {}, {}, {{15, 19}, {15, 20}}, {{15, 15}}},
    {"GPS location points", true, {}, {}, {}, {{74, 1}}},
    {"vehicle service windows",
     true,
     {},
     {},
     {},
     {{23, 81}, {23, 153}, {23, 154}, {23, 155}, {23, 156}, {23, 157}, {23, 219}},
     {{23, 92}, {23, 93}, {23, 95}, {23, 134}, {62, 47}, {62, 48}, {62, 49}}},
    {"sports and training utensils", true, {}, {}, {}, {{23, 75}}},
    {"global-map teleport", true, {}, {}, {}, {{23, 168}, {23, 169}}, {{23, 89}}},
    {"GPS and teleporter windows",
     true,
     {},
     {},
     {},
     {{74, 2}},
     {{74, 1}, {74, 2}, {74, 4}, {69, kWholeMajor}}},
    {"point balance", true, {}, {}, {}, {{35, 4}}},
    {"mini-game manager and the catch-doll machine",
     true,
     {},
     {},
     {},
     {{57, 1}, {57, 2}, {57, 3}, {71, 7}},
     {{57, 1}, {57, 6}, {71, 7}}},
    {"boxing machine", true, {}, {}, {}, {{71, 9}}, {{71, 9}}},
    {"boxes and potential",
     true,
     {},
     {},
     {},
     {{23, 213}, {23, 216}, {23, 217}, {23, 218}},
     {{23, 126}, {23, 130}, {23, 131}, {23, 132}}},
    {"picture spinners",
     true,
     {},
     {},
     {},
     {{71, 11}, {71, 12}, {71, 14}},
     {{71, 11}, {71, 12}, {71, 14}}},
    {"capsule and slot machines, turn wheel",
     true,
     {},
     {},
     {},
     {{71, 6}, {71, 8}, {71, 10}, {71, 19}, {71, 21}, {71, 22}, {57, 12}},
     {{71, 6}, {71, 8}, {71, 10}, {71, 19}, {71, 21}, {71, 22}, {57, 12}}},
    {"gobang and the quiz events",
     true,
     {},
     {},
     {},
     {{57, 8}, {57, 10}, {57, 11}},
     {{57, 8}, {57, 10}, {57, 11}}},
    {"the player's busy light", true, {}, {}, {}, {{23, 41}}},
    {"transformation items", true, {}, {}, {}, {{23, 207}}, {{23, 114}}},
    {"item service windows II",
     true,
     {},
     {},
     {},
     {{23, 158}, {23, 159}, {23, 166}, {23, 179}, {23, 214}, {10, 4}},
     {{23, 38}, {23, 84}, {23, 94}, {23, 103}, {23, 127}, {10, 4}, {65, 12}}},
    {"castle warehouse", true, {}, {}, {}, {{23, 46}}, {{23, 34}, {23, 35}}},
    {"officer view request", true, {}, {}, {}, {}, {{5, 6}}},
    {"pet look and piano",
     true,
     {},
     {},
     {},
     {{23, 161}},
     {{62, 57}, {62, 62}, {62, 63}, {23, 179}}},
    {"levelling for hire and blessing", true, {}, {}, {}, {{23, 104}, {23, 215}}, {{23, 104}}},
    {"express delivery", true, {}, {}, {}, {{25, 21}}, {{25, 20}, {25, 21}}},
};

using Coverage = std::map<uint8_t, std::set<int>>;

bool Covers(const Coverage& covered, uint8_t major, int sub) {
  // A lookup with find leaves the map unchanged, and a major without an entry simply counts as not
  // covered. The subscript operator could not be used on this const map, and on a mutable one it
  // would add an empty set.
  const auto it = covered.find(major);
  return it != covered.end() && (it->second.count(sub) || it->second.count(kWholeMajor) ||
                                 (sub == kWholeMajor && !it->second.empty()));
}

std::string MissingLine(const char* family, const char* kind, uint8_t major, int sub) {
  // The first operand must be a std::string, since two character pointers cannot be added. The
  // major goes through std::to_string because an 8-bit value appended directly would become a
  // character instead of digits.
  return std::string(family) + ": " + kind + " " + std::to_string(major) + "/" +
         (sub == kWholeMajor ? std::string("*") : std::to_string(sub));
}

// One family's codes and those of them the program has not registered.
struct TFamilyCodes {
  // Counts the codes the family answers for, whether registered, left out or missing. It lets
  // InstalledFamiliesNotMarkedBuilt tell a family with nothing missing from a family that owns no
  // codes at all, since both have an empty list below.
  size_t codes = 0;
  // Finished lines from MissingLine, in the order CodesOfFamily visits the codes; they are already
  // text because the callers only collect or count them.
  std::vector<std::string> missing;
};

// The codes of `major` in one direction's manifest, less those that another family took as
// single codes.
void CodesOfMajor(const char* family, const char* kind, uint8_t major,
                  std::span<const TManifestMajor> manifest, const Coverage& covered,
                  const Coverage& takenApart, const Coverage& leftOut, TFamilyCodes& out) {
  // The whole table is scanned without stopping at a match, so a major split over several rows
  // would still be counted in full. A major that has no row in this direction adds nothing: 18 has
  // a request row but no handler row, so a family owning major 18 gets codes from the request side
  // only.
  for (const auto& entry : manifest) {
    if (entry.major != major) continue;
    for (int sub : entry.subs) {
      const auto apart = takenApart.find(major);
      if (apart != takenApart.end() && apart->second.count(sub)) continue;
      // Counted before the coverage test, so a left-out code adds to the total even though it
      // cannot become missing. For request major 14, codes 2 to 5 go to one family and 6 to
      // another, so the owner of the major counts only 14/1 here.
      ++out.codes;
      // A code is missing only when neither a registration nor the family's own left-out list
      // covers it. Both use the wildcard rules, so leaving out the whole major excuses each of its
      // sub-codes.
      if (!Covers(covered, major, sub) && !Covers(leftOut, major, sub))
        out.missing.push_back(MissingLine(family, kind, major, sub));
    }
  }
}

// Turns a flat list of registrations into sets by major for Covers. Repeated registrations of one
// code collapse into one element, and the order of registration is lost, which is why Compare goes
// back to the original list to report unknown codes.
Coverage Covered(const std::vector<TRegistration>& registered) {
  Coverage out;
  // The subscript creates the set when a major is first seen and the insert fills it at once, so
  // no major is left in the result with an empty set.
  for (const auto& r : registered) out[r.major].insert(r.sub);
  return out;
}

// Checks one direction both ways: codes in the manifest that no registration covers go to
// `missing`, and registrations the manifest does not list go to `unknown`. Results are appended,
// so the caller passes empty lists if it wants only this run's findings. The first list follows
// manifest order and the second follows registration order. Both have the same type, so swapping
// them at a call would compile and silently exchange their meaning.
void Compare(std::span<const TManifestMajor> manifest, const std::vector<TRegistration>& registered,
             std::vector<TRegistration>& missing, std::vector<TRegistration>& unknown) {
  const Coverage covered = Covered(registered);
  Coverage listed;
  for (const auto& entry : manifest) {
    for (int sub : entry.subs) {
      listed[entry.major].insert(sub);
      if (!Covers(covered, entry.major, sub)) missing.push_back({entry.major, sub});
    }
  }
  // Walks the original list and not the sets, so an unlisted code that was registered twice is
  // reported twice.
  for (const auto& r : registered) {
    const auto it = listed.find(r.major);
    // A registration is known when its major is listed and one of three things holds: the sub-code
    // is listed, the manifest row has the wildcard, or the registration itself is for the whole
    // major. Handler 22/13 is unknown because the row for 22 stops at 12 and has no wildcard,
    // while 76/9 is accepted through the wildcard in its row. A whole-major registration is
    // unknown only if the major has no row.
    if (it == listed.end() ||
        !(it->second.count(r.sub) || it->second.count(kWholeMajor) || r.sub == kWholeMajor)) {
      unknown.push_back(r);
    }
  }
}

}  // namespace

// The returned view points at a table with static storage, so callers may keep it for the life of
// the program. The rows are used for the builder side of both checks: a code added here must be
// registered as a builder, or CheckManifest reports it and the family that owns it shows it as
// missing, unless that family leaves it out.
std::span<const TManifestMajor> RequestManifest() {
  return kRequestManifest;
}
// The counterpart for messages coming from the server, also a lasting view. It is a separate table
// because the same numbers can appear in both directions with different sub-codes: major 9 has
// requests 1 and 2 but only handler 3.
std::span<const TManifestMajor> HandlerManifest() {
  return kHandlerManifest;
}
// Gives the family table in the form that the two family checks accept. Callers should hand over
// the full table: a claim on a single code takes effect only if the claiming family is in the
// span, so with a shortened span that code falls back to the family owning its major.
std::span<const TManifestFamily> ManifestFamilies() {
  return kFamilies;
}

// Runs Compare once for each direction and collects the four lists. Families and their left-out
// codes play no part, so request 18/1, which its family leaves out, still appears among the
// missing builders when nothing is registered for major 18. A full match leaves all four lists
// empty.
TManifestReport CheckManifest(const TFConnect& connect) {
  TManifestReport report;
  // Each manifest must be paired with the registrations of its own direction. The types would also
  // accept the crossed pairing, and the report would then be full of false differences.
  Compare(RequestManifest(), connect.RegisteredBuilders(), report.missingBuilders,
          report.unknownBuilders);
  Compare(HandlerManifest(), connect.RegisteredHandlers(), report.missingHandlers,
          report.unknownHandlers);
  return report;
}

std::string FormatRegistrations(const std::vector<TRegistration>& list) {
  std::string out;
  // Starts outside the range of an 8-bit major, so the first entry opens a line even when its
  // major is 0.
  int lastMajor = -1;
  for (const auto& r : list) {
    if (r.major != lastMajor) {
      // The break is written before a new line's major and not after the last code, which keeps
      // the text free of a leading or trailing break.
      if (!out.empty()) out += '\n';
      out += std::to_string(r.major) + ":";
      lastMajor = r.major;
    }
    out += ' ';
    out += r.sub == kWholeMajor ? std::string("*") : std::to_string(r.sub);
  }
  return out;
}

namespace {

// What `connect` has registered, and the single codes that families take apart from the
// family of their major.
struct TInstalled {
  // These two sets come from the connection and answer whether a code is registered.
  Coverage builders;
  Coverage handlers;
  // These two sets come from the family list and say nothing about registration. CodesOfMajor uses
  // them only to skip codes that are counted elsewhere, through SingleCodes.
  Coverage buildersApart;
  Coverage handlersApart;
};

// Gathers everything the family checks look up, once for a whole run. Claims are taken from each
// family in the span, built or not, so a built family is not blamed for a code that an unbuilt
// family has taken out of its major.
TInstalled Installed(const TFConnect& connect, std::span<const TManifestFamily> families) {
  // The values follow the field order of TInstalled, builders before handlers, and all four fields
  // share one type, so reordering the fields without changing this line would still compile. The
  // two sets of claims start empty and are filled below.
  TInstalled installed{
      Covered(connect.RegisteredBuilders()), Covered(connect.RegisteredHandlers()), {}, {}};
  // A family's claims also apply to itself. If it owned a major and listed one of that major's
  // codes singly, CodesOfMajor would skip the code and SingleCodes would count it, so it would be
  // counted once and not twice.
  for (const auto& family : families) {
    for (const TRegistration& code : family.handlerCodes)
      installed.handlersApart[code.major].insert(code.sub);
    for (const TRegistration& code : family.requestCodes)
      installed.buildersApart[code.major].insert(code.sub);
  }
  return installed;
}

// Counts the codes a family names one by one. The manifest is not consulted, so a code counts here
// even if no table row has it, and the sets of claims are not consulted either, because these
// codes are the claims. Two families naming the same code would each count it and each report it
// when missing.
void SingleCodes(const char* family, const char* kind, std::initializer_list<TRegistration> codes,
                 const Coverage& covered, const Coverage& leftOut, TFamilyCodes& out) {
  for (const TRegistration& code : codes) {
    ++out.codes;
    if (!Covers(covered, code.major, code.sub) && !Covers(leftOut, code.major, code.sub))
      out.missing.push_back(MissingLine(family, kind, code.major, code.sub));
  }
}

// Puts a family's left-out codes into the same form as the registrations, so that Covers can test
// both. The codes are copied, so the result does not depend on the lifetime of the list passed in.
// An empty list gives an empty map, which excuses nothing.
Coverage LeftOut(std::initializer_list<TRegistration> codes) {
  Coverage out;
  for (const TRegistration& code : codes) out[code.major].insert(code.sub);
  return out;
}

// Adds up one family in both directions. It only reads `installed`, which must have been built
// from the full family list first, and it ignores the family's `built` flag, leaving that decision
// to the callers.
TFamilyCodes CodesOfFamily(const TManifestFamily& family, const TInstalled& installed) {
  TFamilyCodes out;
  // Left-out codes are kept apart by direction and belong to this family alone; they do not excuse
  // the same code when another family counts it.
  const Coverage requestsLeftOut = LeftOut(family.leftOutRequests);
  const Coverage handlersLeftOut = LeftOut(family.leftOutHandlers);
  // The two helpers fix everything but the major. Each ties a table to the registrations, claims
  // and left-out codes of the same direction, so the loops below cannot mix them. They capture by
  // reference and are used only within this call.
  const auto requests = [&](uint8_t major) {
    CodesOfMajor(family.name, "request", major, RequestManifest(), installed.builders,
                 installed.buildersApart, requestsLeftOut, out);
  };
  const auto handlers = [&](uint8_t major) {
    CodesOfMajor(family.name, "handler", major, HandlerManifest(), installed.handlers,
                 installed.handlersApart, handlersLeftOut, out);
  };
  // A major in this list is owned in both directions, and its requests are counted before its
  // handlers.
  for (uint8_t major : family.majors) {
    requests(major);
    handlers(major);
  }
  // Majors owned in one direction only. This lets two families share a number: the requests of 87
  // belong to the shops family, while its handlers belong to the accounts family.
  for (uint8_t major : family.requestMajors) requests(major);
  for (uint8_t major : family.handlerMajors) handlers(major);
  // Single codes come last. Their order sets only the order of the missing lines, since the total
  // is the same either way.
  SingleCodes(family.name, "handler", family.handlerCodes, installed.handlers, handlersLeftOut,
              out);
  SingleCodes(family.name, "request", family.requestCodes, installed.builders, requestsLeftOut,
              out);
  return out;
}

}  // namespace

// Lists the gaps in families that claim to be finished, one line for each missing code, in family
// order. An empty result means that each built family in the span has all its codes registered or
// left out. Unbuilt families are not reported, but their claims on single codes still count.
std::vector<std::string> MissingBuiltCodes(const TFConnect& connect,
                                           std::span<const TManifestFamily> families) {
  // Must be done before the loop, since a family's total depends on claims made by families
  // further down the table. The friends and mail family owns major 14, and the two families that
  // take most of its codes come after it.
  const TInstalled installed = Installed(connect, families);
  std::vector<std::string> out;
  for (const auto& family : families) {
    if (!family.built) continue;
    const TFamilyCodes codes = CodesOfFamily(family, installed);
    out.insert(out.end(), codes.missing.begin(), codes.missing.end());
  }
  return out;
}

// The reverse check: finds families whose codes are all in place although their flag still says
// they are not built, and returns their names so that the flag can be set. One missing code is
// enough to keep a family off the list.
std::vector<std::string> InstalledFamiliesNotMarkedBuilt(
    const TFConnect& connect, std::span<const TManifestFamily> families) {
  const TInstalled installed = Installed(connect, families);
  std::vector<std::string> out;
  for (const auto& family : families) {
    // Built families are the concern of MissingBuiltCodes. Every entry of kFamilies is currently
    // marked built, so this function returns an empty list for that table until an entry with a
    // false flag is added.
    if (family.built) continue;
    const TFamilyCodes codes = CodesOfFamily(family, installed);
    // The count guards against families that own nothing. Their list of missing codes is empty as
    // well, and without this test they would be named as installed.
    if (codes.codes > 0 && codes.missing.empty()) out.push_back(family.name);
  }
  return out;
}
