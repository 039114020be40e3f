-- Heading of the current year's section, one per vehicle.
SELECT 0 AS tipus, jarmu AS jarmu, 0 AS blokk, 'Idei költségek' AS cim, NULL AS ar
FROM jarmu;
