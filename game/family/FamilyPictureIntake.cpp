/** @file FamilyPictureIntake.cpp The gate, the work beside the main thread, the message. */
#include "game/family/FamilyPictureIntake.h"

#include <memory>
#include <utility>

#include "KORVA/gate/KORVA_KidsControlButton2.h"
#include "KORVA/gate/KORVA_KidsControlPopUp.h"
#include "KORVA/layers/KORVA_Layer.h"
#include "KORVA/text/KORVA_LocalizedString.h"
#include "engine/action/CallFunc.h"
#include "engine/base/BackgroundWorker.h"
#include "engine/base/Log.h"
#include "engine/event/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"
#include "game/family/FamilyPictures.h"

namespace {

constexpr const char* kTag = "family";
/// The intake under way; it retains itself from start to finish.
FamilyPictureIntake* s_current = nullptr;

/// The page on screen: the first layer of the running scene that can show boxes.
KORVA_Layer* currentPage() {
    engine::Scene* scene = engine::Stage::sharedInstance().getRunningScene();
    if (scene == nullptr) return nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* page = dynamic_cast<KORVA_Layer*>(child)) return page;
    }
    return nullptr;
}

}  // namespace

bool FamilyPictureIntake::isBusy() {
    return s_current != nullptr;
}

FamilyPictureIntake* FamilyPictureIntake::startOnCurrentPage() {
    if (s_current != nullptr) {
        ENGINE_LOG_INFO(kTag, "a picture is already being added: this one is let go");
        return nullptr;
    }
    KORVA_Layer* page = currentPage();
    if (page == nullptr) return nullptr;
    auto* intake = new FamilyPictureIntake();  // held by itself until finish()
    page->addChild(intake);
    s_current = intake;
    return intake;
}

bool FamilyPictureIntake::offerFile(const std::string& path) {
    FamilyPictureIntake* intake = startOnCurrentPage();
    if (intake == nullptr) return false;
    intake->m_path = path;
    KORVA_KidsControlPopUp* gate = KORVA_KidsControlPopUp::create(false);
    if (gate == nullptr) {
        // Never let a picture in unguarded: without a gate the drop does nothing.
        ENGINE_LOG_WARN(kTag, "parental gate could not be built: the dropped picture is not added");
        intake->finish();
        return false;
    }
    gate->setTag(KORVA_KidsControlButton2::kGateTag);
    gate->setPlayButtonPressedSelector(intake, &FamilyPictureIntake::unlocked);
    gate->setClosePanelSelector(intake, &FamilyPictureIntake::gateClosed);
    intake->getParent()->addChild(gate, KORVA_KidsControlButton2::kGateZOrder);
    intake->m_gateOpen = true;
    return true;
}

bool FamilyPictureIntake::addChosen(std::vector<uint8_t> bytes) {
    FamilyPictureIntake* intake = startOnCurrentPage();
    if (intake == nullptr) return false;
    intake->add(std::move(bytes));
    return true;
}

bool FamilyPictureIntake::addChosenFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    FamilyPictures::Refusal refusal = FamilyPictures::Refusal::None;
    if (!FamilyPictures::readFile(path, bytes, refusal)) {
        tell(KORVA_LocalizedString(FamilyPictures::messageKeyFor(refusal), ""));
        return false;
    }
    return addChosen(std::move(bytes));
}

void FamilyPictureIntake::tell(const std::string& text) {
    if (KORVA_Layer* page = currentPage())
        page->showMessageBox(text.c_str(), kMessageSeconds, "", false, false, kMessageTag);
}

void FamilyPictureIntake::unlocked(engine::Ref* /*gate*/) {
    m_unlocked = true;
    std::vector<uint8_t> bytes;
    FamilyPictures::Refusal refusal = FamilyPictures::Refusal::None;
    if (!FamilyPictures::readFile(m_path, bytes, refusal)) {
        tell(KORVA_LocalizedString(FamilyPictures::messageKeyFor(refusal), ""));
        done();
        return;
    }
    add(std::move(bytes));
}

void FamilyPictureIntake::gateClosed(engine::Ref* /*gate*/) {
    m_gateOpen = false;
    if (!m_unlocked || m_done) finish();
}

void FamilyPictureIntake::done() {
    // The gate still on the page calls back as it leaves; the intake must live until then.
    m_done = true;
    if (!m_gateOpen) finish();
}

void FamilyPictureIntake::add(std::vector<uint8_t> bytes) {
    // A large photograph takes a while to decode: beside the main thread, the page goes on.
    auto prepared = std::make_shared<FamilyPictures::Prepared>();
    auto input = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
    engine::BackgroundWorker::sharedInstance().post(
        [prepared, input] {
            *prepared = FamilyPictures::prepare(input->data(), input->size());
            input->clear();
            input->shrink_to_fit();
        },
        [this, prepared] {
            FamilyPictures::Refusal refusal = FamilyPictures::Refusal::None;
            const int key = FamilyPictures::keep(*prepared, refusal);
            tell(KORVA_LocalizedString(FamilyPictures::messageKeyFor(refusal), ""));
            if (key != 0) engine::NotificationCenter::sharedInstance().postNotification(kChanged, nullptr);
            done();
        });
}

void FamilyPictureIntake::finish() {
    if (s_current == this) s_current = nullptr;
    if (getParent() == nullptr) {
        release();  // the reference it held on itself since it started
        return;
    }
    // Called from the gate as it leaves the page: the page may be walking its children now.
    runAction(engine::CallFunc::create([this] {
        removeFromParent();
        release();
    }));
}
