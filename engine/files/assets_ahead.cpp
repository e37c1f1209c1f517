// Reading ahead: one piece of work reads every file of the list in turn;
// what it writes is its own until it has been waited for.
#include "engine/files/assets_ahead.h"

#include <memory>
#include <utility>

#include "engine/files/packed_file.h"
#include "platform/files.h"
#include "platform/work_ahead.h"

namespace {

// What tells a file from the one that was read: a file rewritten in place,
// or replaced by another of that name, differs in its identity.
using Identity = platform::FileIdentity;

bool IdentityOf(const std::string& name, Identity* identity) { return platform::IdentityOfFile(name, identity); }

struct Asset {
  std::string name;
  bool picture = false;
  bool read = false;  // expanded, from the file of that identity
  Identity identity;
  std::vector<std::uint8_t> expansion;
  std::unique_ptr<platform::Bitmap> bitmap;  // null: not a picture, or not decoded
};

struct Reading {
  std::vector<Asset> assets;
  platform::WorkAhead* work = nullptr;  // null once waited for
};

// Held until forgotten; the work writes into nothing else.
Reading* reading = nullptr;

void Read(Asset& asset) {
  Identity before, after;
  std::vector<std::uint8_t> packed;
  if (!IdentityOf(asset.name, &before) || ReadWholeFile(asset.name.c_str(), packed, MaxPackedSize) != FileReadOk ||
      !IdentityOf(asset.name, &after) || !(before == after))
    return;
  if (!ExpandPackedBytes(packed.data(), packed.size(), asset.expansion)) {
    asset.expansion.clear();
    return;
  }
  if (asset.picture) asset.bitmap = platform::LoadBitmapBytes(asset.expansion.data(), asset.expansion.size());
  asset.identity = before;
  asset.read = true;
}

// The asset read ahead under that name, while its file is the one read.
const Asset* Find(const char* name) {
  if (reading == nullptr || name == nullptr) return nullptr;
  platform::FinishWorkAhead(reading->work);
  reading->work = nullptr;
  for (const Asset& asset : reading->assets) {
    if (asset.name != name) continue;
    Identity now;
    return asset.read && IdentityOf(asset.name, &now) && now == asset.identity ? &asset : nullptr;
  }
  return nullptr;
}

}  // namespace

void ReadAssetsAhead(std::vector<std::string> pictures, std::vector<std::string> others) {
  ForgetAssetsReadAhead();
  reading = new Reading;
  for (auto* names : {&pictures, &others}) {
    for (std::string& name : *names) {
      reading->assets.emplace_back();
      reading->assets.back().name = std::move(name);
      reading->assets.back().picture = names == &pictures;
    }
  }
  std::vector<Asset>* assets = &reading->assets;
  reading->work = platform::StartWorkAhead([assets] {
    for (Asset& asset : *assets) Read(asset);
  });
}

const std::vector<std::uint8_t>* ExpansionReadAhead(const char* packedName) {
  const Asset* asset = Find(packedName);
  return asset != nullptr ? &asset->expansion : nullptr;
}

const platform::Bitmap* PictureReadAhead(const char* packedName) {
  const Asset* asset = Find(packedName);
  return asset != nullptr ? asset->bitmap.get() : nullptr;
}

void ForgetAssetsReadAhead() {
  if (reading == nullptr) return;
  platform::FinishWorkAhead(reading->work);
  delete reading;
  reading = nullptr;
}
