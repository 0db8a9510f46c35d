// Everything game code needs of the physics: the world, bodies, colliders and springs.
#pragma once

#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/edge_collider.h"
#include "engine/physics/spring_joint.h"
#include "engine/physics/world.h"
