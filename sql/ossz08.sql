-- Kötelező tételek, all time: the vehicle's jarmu_kotelezo_datum costs within the period of the run.
-- The table's index on (jarmu, date, ar) gives the sums by vehicle in order, without
-- reading the rows themselves.
SELECT 4 AS tipus, jarmu.jarmu AS jarmu, 1 AS blokk, 'Kötelező tételek' AS cim,
       COALESCE(k.ar, 0) AS ar
FROM jarmu
LEFT JOIN (SELECT jarmu, SUM(ar) AS ar
           FROM jarmu_kotelezo_datum
           WHERE datum BETWEEN :d1 AND :d2
           GROUP BY jarmu) AS k ON k.jarmu = jarmu.jarmu;
