/*
 * Runs the character through a run: a tap or the bot sensor makes it jump, and leaving the height
 * band or touching a "Sausage" ends the run. Update reads the game status each frame and handles
 * player input and the band; AI turns a trigger contact into AIJump on its parent, and both routes
 * meet in Jump. The two endings differ: the band check takes the body out of the simulation, while
 * a collision goes through EndRun, which freezes the body and also changes colliders. Both set the
 * status to kEnded before calling GameOver.
 */
#include "gameplay/Player.h"

#include <vector>

#include "gameplay/GameAccess.h"
#include "gameplay/GameManager.h"
#include "gameplay/Generator.h"
#include "gameplay/KeyPanel.h"
#include "gameplay/PlayControls.h"
#include "gameplay/PreferenceKeys.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Camera.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace qb {

// Reaches only polygon colliders on the character's own object; other collider shapes and child
// objects keep their setting.
void SetPolygonTriggers(GameObject& character, bool trigger) {
    std::vector<PolygonCollider2D*> polygons;
    character.GetComponents(polygons);
    for (PolygonCollider2D* p : polygons) p->SetIsTrigger(trigger);
}

// Refreshes the script pointer on every call but fills gameManager only when it is empty, so an
// assigned object is kept. If the scene has no such object, both stay as they were.
void Player::FindGameManager() {
    if (GameObject* manager = gameObject().scene().Find("GameManager")) {
        gameManagerScript = manager->GetComponent<GameManager>();
        if (gameManager == nullptr) gameManager = manager;
    }
}

void Player::Start() {
    rb = GetComponent<Rigidbody2D>();
    source = GetComponent<AudioSource>();
    FindGameManager();
    if (gameObject().childCount() > 0) {
        GameObject* second = gameObject().child(1);
        globalAnimator = second != nullptr ? second->GetComponent<Animator>() : nullptr;
    }
    if (source != nullptr) source->SetClip("Sound/jump");
}

void Player::OnEnable() {
    // Looked up here as well as in Start, because a component can be enabled before its Start has
    // run.
    if (gameManagerScript == nullptr) FindGameManager();
    if (forPlayers.empty()) return;
    // A character's companion is "forPlayer" followed by its own name without the first six characters.
    const std::string& own = gameObject().name();
    // "Player3" gives "forPlayer3"; a name of six characters or fewer gives plain "forPlayer".
    const std::string wanted = "forPlayer" + (own.size() > 6 ? own.substr(6) : std::string());
    for (std::size_t i = 0; i < forPlayers.size(); ++i) {
        if (forPlayers[i] != nullptr && forPlayers[i]->name() == wanted) {
            InvokeRepeating("SetPos", 0, 0.005f);
            forPlayers[i]->SetActive(true);
            selectedId = static_cast<std::int32_t>(i);
        }
    }
}

void Player::OnDisable() {
    if (forPlayers.empty()) return;
    // A negative id turns into a huge index here, so the bounds check below rejects it too.
    const auto index = static_cast<std::size_t>(selectedId);
    if (index < forPlayers.size()) Hide(forPlayers[index]);
    CancelInvoke();
}

void Player::SetPos() {
    const auto index = static_cast<std::size_t>(selectedId);
    if (forPlayers.empty() || index >= forPlayers.size() || forPlayers[index] == nullptr) return;
    // Local coordinates are copied unchanged, so the two coincide only where their parents share
    // the same space.
    const Vec3 p = transform().localPosition();
    forPlayers[index]->transform().SetLocalPosition({p.x, p.y, 0});
}

void Player::Update() {
    if (gameManagerScript == nullptr || rb == nullptr) return;
    const int status = gameManagerScript->gameStatus;
    if (status == GameManager::kEnded) {
        const BodyConstraints c = rb->constraints();
        const BodyConstraints rotationOnly{false, false, true}, xOnly{true, false, false};
        // A body frozen in rotation only or in x only keeps that setting; any other is frozen in
        // both.
        if (!(c == rotationOnly) && !(c == xOnly)) rb->SetConstraints(BodyConstraints::FreezeXAndRotation());
        if (rb->bodyType() != RigidbodyType2D::Static) rb->SetBodyType(RigidbodyType2D::Static);
    }
    if (status != GameManager::kPlaying || gameManagerScript->paused) return;

    const bool pointerTap = engine().input().GetMouseButtonDown();
    // With a panel open over the run (the leaderboard, say) taps and keys are the panel's: its close
    // button is no flap.
    if ((pointerTap || FlapKeyDown(engine().input())) && gameManagerScript->FlapAllowed() &&
        TopmostKeyPanel(gameObject().scene()) == nullptr) {
        // A tap on the bot button is the button's own: no jump and no height check in this frame.
        if (Camera* camera = pointerTap ? Camera::Main(gameObject().scene()) : nullptr) {
            // A tap made by key leaves camera null and skips this test, so only a pointer can hit
            // the bot button.
            const Vec2 screen = engine().input().mousePosition();
            const Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, kTapDepth});
            if (auto* physics = engine().Service<PhysicsWorld>()) {
                if (Collider2D* hit = physics->OverlapPoint(world.xy());
                    hit != nullptr && hit->gameObject().name() == "BotPlay")
                    return;
            }
        }
        if (PrefInt(*this, keys::kWinIndex) == keys::kPrizeBot && gameManagerScript->botPressed)
            SetPolygonTriggers(gameObject(), false);
        Jump();
    }

    // The band is judged where the simulation has the character: the drawn one may trail it by a step.
    const bool shownBetweenSteps = rb->interpolation == RigidbodyInterpolation2D::Interpolate;
    const float y = shownBetweenSteps ? rb->position().y : transform().position().y;
    // Exactly 4.5 or -4.5 is still inside. The counter is raised before GameOver, and while it is
    // nonzero the band cannot end a run again.
    if (updateCount == 0 && (y < -kBandTop || y > kBandTop)) {
        updateCount = 1;
        if (gameManager != nullptr) {
            if (auto* generator = gameManager->GetComponent<Generator>()) generator->CancelInvoke();
        }
        gameManagerScript->gameStatus = GameManager::kEnded;
        gameManagerScript->GameOver();
        // The body stops moving and colliding at once; the next Update sees kEnded and makes it
        // static.
        rb->SetSimulated(false);
    }
}

// Callers must have checked rb. The body turns dynamic first, since a static one would not move;
// this also releases a character held at the start. The speed is replaced, not added: falling at 5
// or rising at 1, it leaves at 3.
void Player::Jump() {
    if (source != nullptr) source->Play();
    if (rb->bodyType() != RigidbodyType2D::Dynamic) rb->SetBodyType(RigidbodyType2D::Dynamic);
    rb->SetVelocity({0, kJumpSpeed});
    if (gameObject().childCount() > 0 && globalAnimator != nullptr) globalAnimator->SetTrigger("Jump");
}

// Checks only the run status: FlapAllowed and open panels, which hold back a player's tap, are not
// consulted here.
void Player::AIJump() {
    if (gameManagerScript == nullptr || rb == nullptr || gameManagerScript->gameStatus != GameManager::kPlaying) return;
    Jump();
}

// Polygon colliders set as triggers report no collisions, so they reach this only while solid.
void Player::OnCollisionEnter2D(const Collision2D& collision) {
    if (collision.collider == nullptr || collision.collider->gameObject().tag() != "Sausage") return;
    EndRun();
}

// Leaves updateCount alone: the kEnded status already makes Update return before its band check.
void Player::EndRun() {
    if (gameManager != nullptr) {
        if (auto* generator = gameManager->GetComponent<Generator>()) generator->CancelInvoke();
    }
    if (gameManagerScript != nullptr) {
        gameManagerScript->gameStatus = GameManager::kEnded;
        gameManagerScript->GameOver();
    }
    if (rb != nullptr) {
        rb->SetBodyType(RigidbodyType2D::Static);
        rb->SetConstraints(BodyConstraints::FreezeXAndRotation());
    }
    StopAllRoutines();
    std::vector<GameObject*> sausages;
    gameObject().scene().FindWithTag("Sausage", sausages);
    for (GameObject* s : sausages) {
        // With the capsules off and the character's polygons turned into triggers below, the
        // stopped character and the sausages no longer block each other.
        if (auto* capsule = s->GetComponent<CapsuleCollider2D>()) capsule->SetEnabled(false);
    }
    SetPolygonTriggers(gameObject(), true);
}

// The Player is looked up on the direct parent only, so the sensor must sit immediately under the
// character; otherwise the contact is ignored.
void AI::OnTriggerEnter2D(Collider2D& other) {
    if (other.gameObject().tag() != "Sausage") return;
    GameObject* character = gameObject().parent();
    if (Player* player = character != nullptr ? character->GetComponent<Player>() : nullptr) player->AIJump();
}

}  // namespace qb
