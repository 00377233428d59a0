/*
 * Shows one picture per step, sneezing before walking before standing.
 */
#include "levels/episode3/EP3SneezerLook.h"

namespace mz {

void EP3SneezerLook::LateUpdate() {
    if (!Step()) return;
    const bool sneeze = Flag("isSneeze");
    if (sneeze) {
        Show("sneezer_sneeze", 0.0f);
    } else if (Flag("isMove")) {
        const bool first = FirstOfTwo(0.15f);
        Show(first ? "sneezer_walk_1" : "sneezer_walk_2", first ? 0.025f : 0.0f);
    } else {
        Show("sneezer", 0.0f);
    }
    // Outside the branches, so the cloud also goes off when the sneeze ends.
    if (cloud) cloud->SetActive(sneeze);
}

} // namespace mz
