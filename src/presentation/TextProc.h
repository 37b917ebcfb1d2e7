#pragma once
// The new-record and game-over banners: copies of two templates made as children of this
// object (positions are in its space), moved in and, for the record, out again.

#include <string>

#include "platform/scene.h"

class TextProc : public platform::Behaviour {
    GLEANER_CLASS(TextProc);

    /// Template of the new-record banner.
    std::string NewRecordObj;
    platform::Vec3 NewRecordObjStartPosition{0, 0, -8};
    platform::Vec3 NewRecordObjEndPosition{0, 0, -8};
    /// y: units per second of its climb (negative descends); x unused.
    platform::Vec3 NewRecordObjSpeed{10, 10, 0};
    /// Template of the game-over banner.
    std::string GemaOverObj;
    platform::Vec3 GemaOverObjStartPosition{0, 0, -8};
    platform::Vec3 GemaOverObjEndPosition{0, 0, -8};
    /// Units per second on x and y.
    platform::Vec3 GemaOverObjSpeed{10, 10, 0};

    void OnFirstFrame() override;
    void OnFrame() override;
    /// Shows the new-record banner; the argument is not used.
    void CreateNewRecord(const std::string& sDir);
    /// Shows the game-over banner; the argument is not used.
    void CreateGameOver(const std::string& sDir);
    /// Removes the game-over banner, if there is one.
    void DestroyGameOver(const std::string& sDir);

private:
    // Buttons and messages pass an int; the banners need no argument.
    void CreateNewRecordOp() { CreateNewRecord(""); }
    void CreateGameOverOp() { CreateGameOver(""); }
    void DestroyGameOverOp() { DestroyGameOver(""); }

    platform::ObjectRef childNewRecordObj, childGemaOverObj;
    float NewRecordCurrentTime = 0;
};
