#pragma once
// The use of the career mirror (item 34018): a reborn player with a class changes it when a
// career cloak (an item of kind 142) lies in the bag.

// Refused in a fight and without a class; asks for the cloak when the bag holds none; else
// the class change opens in mode 1.
void UseCareerCloak();
