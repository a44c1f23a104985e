#pragma once

// Every element kind of the UI-state layer, for controllers that build element trees.
#include "ui/kit/Animator.h"
#include "ui/kit/Button.h"
#include "ui/kit/Container.h"
#include "ui/kit/ContainerModel.h"
#include "ui/kit/Dropdown.h"
#include "ui/kit/Element.h"
#include "ui/kit/Image.h"
#include "ui/kit/InputField.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"
#include "ui/kit/Registry.h"
#include "ui/kit/RichText.h"
#include "ui/kit/ScrollBar.h"
#include "ui/kit/SlidingPanel.h"
#include "ui/kit/Toggle.h"
#include "ui/kit/VideoView.h"
