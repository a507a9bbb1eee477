#pragma once
// The component registry: every component is one object in a global pointer of its own, declared
// by the layer that defines its class (each layer has a components.h like this one) and installed
// in the order the application states. A null pointer means "not installed"; every user tests it.

class SystemTimer;
class SecureDataManager;

extern SystemTimer* gSystemTimer;
extern SecureDataManager* gSecureDataManager;
