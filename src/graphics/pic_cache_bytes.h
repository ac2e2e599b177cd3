#pragma once
// The program-wide byte total of decoded pictures, and the per-frame trim that releases
// listed pictures once the total passes a threshold.
#include <cstdint>
#include <string>
#include <vector>

class TSe_CachePicDB;

// Kind 0 adds `bytes`, kind 1 subtracts them; the total never goes below 0.
void AdjustPicCacheBytes(int kind, int64_t bytes);
int64_t GetPicCacheBytes();

// When the total exceeds `threshold`, releases each picture of `names` that the cache
// holds. Returns the number released.
int TrimPicCache(TSe_CachePicDB& cache, int64_t threshold, const std::vector<std::string>& names);
