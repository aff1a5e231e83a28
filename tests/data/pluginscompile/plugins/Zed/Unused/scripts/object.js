const ZedUnusedObject = {};
