/*
 * Checks three fixed-size hash tables through the same cycle: store under a key, look it up,
 * overwrite the slot with a colliding key, clear. A lookup hands back whatever the slot holds, so
 * callers must compare the stored key with their own before using the rest. The transposition
 * table additionally converts mate scores by ply as it stores them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ai/hash/EvaluationTable.h"
#include "ai/hash/PawnTable.h"
#include "ai/hash/TranspositionTable.h"

namespace TorvaneEngine::AI::HashTables {
namespace {

TEST(TranspositionTableTest, StoresAdjustMateScoresAndCollisionsReplace) {
    auto table = std::make_unique<TranspositionTable>();
    constexpr std::uint64_t KEY = 0x1234567890ABCDEFULL;
    // A miss is not reported separately; it shows only as a hash that differs from the key asked
    // for.
    EXPECT_NE(table->Lookup(KEY).hash, KEY);

    table->Store(5, KEY, TTFlag::EXACT, 48990, 3, 0);
    TTEntry entry = table->Lookup(KEY);
    EXPECT_EQ(entry.hash, KEY);
    EXPECT_EQ(entry.flag, TTFlag::EXACT);
    EXPECT_EQ(entry.depth, 3);
    EXPECT_EQ(entry.eval, 48995); // stored relative to the node; a probe at ply 7 reads 48995 - 7 = 48988

    // The mirror case for a losing mate: -48990 at ply 5 is stored as -48995, further from zero
    // again. The negative depth must survive storage as well.
    table->Store(5, KEY, TTFlag::ALPHA, -48990, -2, 0);
    EXPECT_EQ(table->Lookup(KEY).eval, -48995);
    EXPECT_EQ(table->Lookup(KEY).depth, -2);
    table->Store(9, KEY, TTFlag::BETA, 47000, 4, 0x1234);
    // 47000 comes back unchanged although it was stored at ply 9, so it lies outside the scores
    // that get the ply adjustment.
    EXPECT_EQ(table->Lookup(KEY).eval, 47000);
    EXPECT_EQ(table->Lookup(KEY).bestMove, 0x1234);

    // Same slot, other key: the second store wins whatever the depth.
    const std::uint64_t other = KEY + TranspositionTable::TABLE_SIZE;
    table->Store(0, other, TTFlag::EXACT, 1, 1, 0);
    EXPECT_EQ(table->Lookup(KEY).hash, other);
}

TEST(TranspositionTableTest, ClearEmptiesEverySlot) {
    auto table = std::make_unique<TranspositionTable>();
    table->Store(0, 42, TTFlag::EXACT, 7, 2, 9);
    table->Clear();
    const TTEntry entry = table->Lookup(42);
    EXPECT_EQ(entry.hash, 0U);
    EXPECT_EQ(entry.flag, TTFlag::NONE);
    EXPECT_EQ(entry.eval, 0);
    EXPECT_EQ(entry.bestMove, 0);
}

TEST(PawnAndEvaluationTableTest, StoreLookupAndClear) {
    auto pawns = std::make_unique<PawnTable>();
    pawns->Store(77, -12, 30, 2, 1);
    PawnEntry entry = pawns->Lookup(77);
    EXPECT_EQ(entry.hash, 77U);
    EXPECT_EQ(entry.mg_evaluation, -12);
    EXPECT_EQ(entry.eg_evaluation, 30);
    EXPECT_EQ(entry.attackers_white, 2);
    EXPECT_EQ(entry.attackers_black, 1);
    // A key exactly SIZE higher falls into the same slot and evicts the first entry.
    pawns->Store(77 + PawnTable::SIZE, 1, 1, 0, 0);
    EXPECT_EQ(pawns->Lookup(77).hash, 77 + PawnTable::SIZE);
    pawns->Clear();
    EXPECT_EQ(pawns->Lookup(77).hash, 0U);

    auto evaluations = std::make_unique<EvaluationTable>();
    evaluations->Set(99, -250);
    EXPECT_EQ(evaluations->Lookup(99).key, 99U);
    EXPECT_EQ(evaluations->Lookup(99).score, -250);
    evaluations->Clear();
    EXPECT_EQ(evaluations->Lookup(99).key, 0U);
    EXPECT_EQ(evaluations->Lookup(99).score, 0);
}

} // namespace
} // namespace TorvaneEngine::AI::HashTables
