#pragma once
// Everything of the task library in one include.
#include "engine/Tasks/CancellationToken.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tasks/OperationCanceledException.h"
#include "engine/Tasks/Task.h"
#include "engine/Tasks/TaskCompletionSource.h"
#include "engine/Tasks/WhenAll.h"
