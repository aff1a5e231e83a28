// Test template of the language objects.
