// The lists of enabled components that passes walk: who is in them, in which order, and that
// every way of leaving (disable, deactivate, destroy, the world going away) takes a member out.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/ListedComponent.h"
#include "engine/core/World.h"

namespace engine {
namespace {

class InEnablingOrder : public ListedComponent<InEnablingOrder, ListOrder::Enabling> {};
class InAnyOrder : public ListedComponent<InAnyOrder, ListOrder::Any> {};

// The names of the listed members' objects, in list order.
template <typename T>
std::string Names() {
    std::string out;
    for (const T* t : T::Listed()) out += t->GetObject().Name();
    return out;
}

template <typename T>
class Listed : public ::testing::Test {
  protected:
    // Objects a to e, each with a member enabled in that order.
    Listed() {
        for (const char* name : {"a", "b", "c", "d", "e"})
            members.push_back(&world.CreateObject(name).AddComponent<T>());
    }
    T& Member(char name) { return *members[static_cast<size_t>(name - 'a')]; }

    World world;
    std::vector<T*> members;
};

using Kinds = ::testing::Types<InEnablingOrder, InAnyOrder>;
TYPED_TEST_SUITE(Listed, Kinds);

TYPED_TEST(Listed, EveryWayOfLeavingTakesTheMemberOutAndComingBackPutsItLast) {
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* enablingOrder;
        const char* anyOrder;  // the last member fills the gap
    };
    World& world = this->world;
    const auto member = [this](char name) -> TypeParam& { return this->Member(name); };
    const Step steps[] = {
        {"b disabled", [&] { member('b').SetEnabled(false); }, "acde", "aecd"},
        {"a's object switched off", [&] { member('a').GetObject().SetActive(false); }, "cde",
         "dec"},
        {"d destroyed", [&] { world.Destroy(member('d')); }, "ce", "ce"},
        {"b enabled again", [&] { member('b').SetEnabled(true); }, "ceb", "ceb"},
        {"a's object on again", [&] { member('a').GetObject().SetActive(true); }, "ceba", "ceba"},
        {"c's object destroyed", [&] { world.Destroy(member('c').GetObject()); }, "eba", "aeb"},
    };
    EXPECT_EQ(Names<TypeParam>(), "abcde");
    for (const Step& step : steps) {
        step.act();
        const bool enabling = std::is_same_v<TypeParam, InEnablingOrder>;
        EXPECT_EQ(Names<TypeParam>(), enabling ? step.enablingOrder : step.anyOrder) << step.what;
    }
}

TYPED_TEST(Listed, FirstInFindsTheEarliestMemberOfThatWorldOnly) {
    EXPECT_EQ(TypeParam::FirstIn(this->world), &this->Member('a'));
    {
        World other;
        TypeParam& stranger = other.CreateObject("stranger").AddComponent<TypeParam>();
        this->Member('a').SetEnabled(false);
        EXPECT_EQ(TypeParam::FirstIn(other), &stranger);
        EXPECT_NE(TypeParam::FirstIn(this->world), &stranger);
        EXPECT_EQ(TypeParam::Listed().size(), 5u);
    }
    EXPECT_EQ(TypeParam::Listed().size(), 4u) << "a world that goes takes its members along";
    this->world.MakeCurrent();
    for (char name : {'b', 'c', 'd', 'e'}) this->world.Destroy(this->Member(name));
    EXPECT_EQ(TypeParam::FirstIn(this->world), nullptr);
}

}  // namespace
}  // namespace engine
