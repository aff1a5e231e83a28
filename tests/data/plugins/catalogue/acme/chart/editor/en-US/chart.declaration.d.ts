declare class AcmeChart {}
