// The shard selection screen: the offered shards as a list, the current choice under it, and the
// next, play-last and back arrows.
#pragma once

#include "gump/gump.h"
#include "windows/windows_login_screens.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CButtonGump;
class CScrollChoiceGump;

class CShardMapGump : public CGump {
public:
    explicit CShardMapGump(std::span<const ShardChoice> shards);
    ~CShardMapGump() override;

    // Sends the choice of a shard with a name; true when it was sent. The screen goes with it.
    bool SelectServer(uint16_t id);
    void SelectInitial();
    void SelectCurrentIfNamed();
    CScrollChoiceGump* GetShardList() const { return list; }

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void OnChar(int32_t key) override;
    void OnEnter() override;
    bool IsGameAreaRelative() const override { return true; }
    bool IsDisposable() const override { return false; }

    std::vector<ShardChoice> shards;
    uint16_t currentId = 0;
    uint16_t initialId = 0;
    std::string currentName;
    CScrollChoiceGump* list = nullptr;
    CButtonGump* nextButton = nullptr;
    CButtonGump* backButton = nullptr;
    CButtonGump* playLastButton = nullptr;
};

extern CShardMapGump* ShardMapGumpPtr;

// The shard preselected: the remembered one when it is listed with a name, else the first listed;
// nothing for an empty list.
const ShardChoice* PreselectedShard(std::span<const ShardChoice> shards, int32_t lastServerId);

void ShardMapNext(CGump* screen);
void ShardMapPlayLast(CGump* screen);
void ShardMapBack(CGump* screen);
